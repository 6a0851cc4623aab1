#pragma once

#include <algorithm>

// A token bucket: `rate` actions a second on average, up to `burst` at once.
class RateLimit {
  public:
    RateLimit(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}

    // Takes one token at time `now` (seconds); false when none is left.
    bool take(double now) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
        if (tokens_ < 1) {
            return false;
        }
        tokens_ -= 1;
        return true;
    }

  private:
    double rate_;
    double burst_;
    double tokens_;
    double last_ = 0;
};
