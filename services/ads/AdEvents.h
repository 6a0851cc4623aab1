#pragma once

#include <functional>
#include <string>

struct AdReward {
    std::string type;
    double amount = 0;
};

// What an advert tells its owner, always on the main loop between frames. Unset callbacks are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
    std::function<void()> started;                 // rewarded video only
    std::function<void(const AdReward&)> rewarded; // rewarded video only
};
