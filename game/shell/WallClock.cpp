/*
 * Takes the time from the installed source, or else the system clock, and hands each reading to
 * the tap before returning it.
 */
#include "game/shell/WallClock.h"

std::chrono::system_clock::time_point WallClock::now() {
    const auto now = source_ ? source_() : std::chrono::system_clock::now();
    if (tap_) {
        tap_(now);
    }
    return now;
}

long long WallClock::secondsSince(std::chrono::system_clock::time_point base) {
    return std::chrono::duration_cast<std::chrono::seconds>(now() - base).count();
}

void WallClock::set(Source source) {
    source_ = std::move(source);
}
