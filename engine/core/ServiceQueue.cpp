/*
 * Hands callbacks from other threads to the draining thread through a vector guarded by a mutex.
 */
#include "engine/core/ServiceQueue.h"

namespace eng {

std::mutex ServiceQueue::mutex_;
std::vector<std::function<void()>> ServiceQueue::queue_;

void ServiceQueue::post(std::function<void()> callback) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

void ServiceQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the batch first lets callbacks run without the lock, so one may post() again
        // without deadlocking.
        batch.swap(queue_);
    }
    for (auto& callback : batch) {
        callback();
    }
}

void ServiceQueue::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

size_t ServiceQueue::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace eng
