#pragma once

#include <chrono>
#include <functional>

// The date and time of the world outside the game (UTC), for waits that outlive a run such as the
// free-coin period and an open online match. Everything that reads the wall clock reads it here, so
// tests can move time and replays give back what a match read.
class WallClock {
  public:
    using Source = std::function<std::chrono::system_clock::time_point()>;

    static std::chrono::system_clock::time_point now();
    // Whole seconds from `base` to now, truncated towards zero.
    static long long secondsSince(std::chrono::system_clock::time_point base);
    // Empty: the system clock.
    static void set(Source source);
    // Hears every reading, for a recording of the match.
    static void setTap(std::function<void(std::chrono::system_clock::time_point)> tap) {
        tap_ = std::move(tap);
    }

  private:
    static inline Source source_;
    static inline std::function<void(std::chrono::system_clock::time_point)> tap_;
};
