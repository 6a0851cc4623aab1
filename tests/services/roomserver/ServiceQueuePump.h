#pragma once

#include "engine/core/ServiceQueue.h"

#include <chrono>
#include <functional>
#include <thread>

// Runs the main loop's delivery until the condition holds; false when it never does.
inline bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        eng::ServiceQueue::drain();
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
