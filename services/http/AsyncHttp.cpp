/*
 * Sends HTTP requests from a small pool of worker threads and hands each answer to the service
 * queue, where its callback runs. The queue, the running count and the stop flag are shared under
 * one mutex, which is not held during network traffic.
 */
#include "services/http/AsyncHttp.h"

#include "engine/core/ServiceQueue.h"

#include <httplib.h>

namespace {

// Several requests may be in flight at once (a login starts three), so one slow answer does not
// hold the others back.
constexpr std::size_t kWorkers = 3;

} // namespace

// Blocks the calling thread. An HTTP error status still counts as reached; failure is filled only
// when no response came.
AsyncHttp::Answer AsyncHttp::sendNow(const Request& request, std::chrono::milliseconds connectTimeout) {
    Answer answer;
    httplib::Client client(request.baseUrl);
    if (!client.is_valid()) {
        answer.failure = "the address '" + request.baseUrl + "' is not a usable http:// address";
        return answer;
    }
    client.set_connection_timeout(connectTimeout);
    client.set_tcp_nodelay(true);
    client.set_read_timeout(std::chrono::seconds(10));
    client.set_write_timeout(std::chrono::seconds(10));
    httplib::Headers headers(request.headers.begin(), request.headers.end());
    // Methods other than GET are sent as POST.
    httplib::Result result = request.method == "GET"
                                 ? client.Get(request.path, headers)
                                 : client.Post(request.path, headers, request.body, request.contentType);
    if (!result) {
        answer.failure =
            "no answer from " + request.baseUrl + " (" + httplib::to_string(result.error()) + ")";
        return answer;
    }
    answer.reached = true;
    answer.status = result->status;
    answer.body = result->body;
    answer.location = result->get_header_value("Location");
    return answer;
}

void AsyncHttp::send(Request request, Done done) {
    std::lock_guard lock(mutex_);
    // A request made during shutdown is dropped without calling done.
    if (stopping_) {
        return;
    }
    // Workers start with the first request, and again with the first one after a shutdown.
    if (workers_.empty()) {
        for (std::size_t i = 0; i < kWorkers; ++i) {
            workers_.emplace_back(work);
        }
    }
    queue_.push_back({std::move(request), std::move(done)});
    wake_.notify_one();
}

void AsyncHttp::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        Answer answer = sendNow(job.request, std::chrono::seconds(3));
        // Posted before running_ drops, so pending() cannot reach 0 while an answer is still to be
        // queued.
        eng::ServiceQueue::post([done = std::move(job.done), answer = std::move(answer)] {
            if (done) {
                done(answer);
            }
        });
        std::lock_guard lock(mutex_);
        --running_;
    }
}

std::size_t AsyncHttp::pending() {
    std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

// Queued requests are discarded; those in flight finish and still post their answers.
void AsyncHttp::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        // Swapped out so that joining happens without the mutex, which the workers need to finish.
        workers.swap(workers_);
    }
    wake_.notify_all();
    for (auto& worker : workers) {
        worker.join();
    }
    std::lock_guard lock(mutex_);
    // Cleared only after the joins, or a worker could miss the stop and keep waiting.
    stopping_ = false;
}
