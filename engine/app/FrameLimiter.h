#pragma once

#include <chrono>

namespace eng {

// Paces the window loop to Time::targetFrameRate() (no pacing when it is 0 or less).
class FrameLimiter {
  public:
    // Sleeps until the next frame is due.
    void wait();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next_ = Clock::now();
};

} // namespace eng
