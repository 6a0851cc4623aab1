#pragma once

#include "game/shell/TapScreen.h"

#include <chrono>
#include <string>

namespace eng {
class Collider;
}

// The free-coin button of the main menu: once per waiting period (6 hours) it offers a rewarded
// video, whose close pays the coins (AdvertManager); meanwhile it counts the wait down. Whether a
// prize is ready is decided when the menu is created. The wall clock is read through WallClock; a
// clock set back only lengthens the wait (a claim time "in the future" stays as stored), so coins
// never come early and a clock moved back and forth hands out nothing extra.
class FreeCoinController : public TapScreen {
  public:
    static inline bool prizeIsReady = false;
    static inline int prizeAmount = 100;
    static inline int prizeTimeInterval = 6; // hours; "ShortenedWaitTime" may lower it for the run
    static constexpr int defaultWaitHours = 6;
    // 1970-01-01 08:00:00 UTC, the zero of every free-coin timestamp
    static constexpr std::chrono::system_clock::time_point baseTime{std::chrono::hours(8)};
    static constexpr float enableAfterSeconds = 2;
    static constexpr float reloadAfterSeconds = 3;

    eng::TextMesh* timeRemainedUI = nullptr;
    float timeRemainedInt = 0;
    long long timestamp = 0;
    long long timeRemainedToNextPrize = 0;
    bool tapFlag = false;
    eng::GameObject* adManager = nullptr;

    FreeCoinController();
    void awake() override;

    // "HH:MM:SS" with at least two digits each.
    static std::string countdown(long long seconds);

  private:
    void screenStart() override;
    void screenUpdate() override;
    void tapped();
    void show(const std::string& text);
    eng::Routine writeLabel();
    eng::Routine reloadLater();

    eng::Collider* collider_ = nullptr;
    float sinceStart_ = 0;
};
