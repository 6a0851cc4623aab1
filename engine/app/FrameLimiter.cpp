#include "engine/app/FrameLimiter.h"

#include "engine/time/Time.h"

#include <thread>

namespace eng {

void FrameLimiter::wait() {
    int rate = Time::targetFrameRate();
    Clock::time_point now = Clock::now();
    if (rate <= 0) {
        next_ = now;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    next_ += period;
    // After a long frame start afresh instead of racing to catch up.
    if (next_ < now) {
        next_ = now;
        return;
    }
    std::this_thread::sleep_until(next_);
}

} // namespace eng
