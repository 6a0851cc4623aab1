#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Callbacks of outside services (network threads, HTTP answers, SDK events) are posted here
// from any thread and run on the main loop between frames, so game code never needs a lock.
class ServiceQueue {
  public:
    static void post(std::function<void()> callback);
    // Runs every callback posted before the call; callbacks posted while draining wait for the next frame.
    static void drain();
    static void clear();
    static size_t pending();

  private:
    static std::mutex mutex_;
    static std::vector<std::function<void()>> queue_;
};

} // namespace eng
