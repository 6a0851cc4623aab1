/*
 * Decides in awake, from the stored timestamp and the wall clock, whether a prize is ready;
 * screenUpdate then either counts down or follows the state of the rewarded video. A tap on a
 * ready prize shows the video, stores the new timestamp and reloads the scene, which leads back to
 * awake. The interval and the ready flag are static, so they outlive the object, but awake decides
 * the flag anew each time.
 */
#include "game/shell/FreeCoinController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/WallClock.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

using eng::PlayerPrefs;

constexpr long long kSecondsPerHour = 3600;

// The stored timestamps are 32-bit, as the preference store keeps them.
int storable(long long seconds) {
    // Clamped because a bare cast would wrap: 3000000000 becomes 2147483647 here, not a negative
    // time.
    return static_cast<int>(
        std::clamp<long long>(seconds, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

FreeCoinController::FreeCoinController() : TapScreen(tapstyles::FreeCoinController) {
    buttonAnimationSpeed = 0;
}

std::string FreeCoinController::countdown(long long seconds) {
    // A negative wait shows as zero. Hours do not roll over into days: 93784 seconds give
    // "26:03:04".
    seconds = std::max(seconds, 0LL);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / kSecondsPerHour,
                  (seconds % kSecondsPerHour) / 60, seconds % 60);
    return text;
}

void FreeCoinController::show(const std::string& text) {
    if (timeRemainedUI) {
        timeRemainedUI->text = text;
    }
}

void FreeCoinController::awake() {
    onButton("FreeCoinsButton", TapButton{.action = [this] { tapped(); }, .animate = false});
    collider_ = gameObject().getComponent<eng::Collider>();
    // Stays closed until screenUpdate finds both a ready prize and a loaded video.
    if (collider_) {
        collider_->enabled = false;
    }
    tapFlag = false;
    prizeIsReady = false;
    timeRemainedToNextPrize = 0;
    adManager = eng::GameObject::findWithTag(AdvertManager::objectTag);
    auto* ads = AdvertManager::of(adManager);
    if (ads) {
        ads->RequestRewardBasedVideo();
    }

    // A lower stored wait is taken over into the static, and the store goes back to 6. With 3
    // stored, this awake sets 3; the next one reads 6, which is not below 3, so 3 holds for the
    // rest of the run.
    const int shortened = PlayerPrefs::getInt(prefkeys::ShortenedWaitTime);
    if (shortened < prizeTimeInterval) {
        prizeTimeInterval = shortened;
        PlayerPrefs::setInt(prefkeys::ShortenedWaitTime, defaultWaitHours);
    }

    timestamp = WallClock::secondsSince(baseTime);
    eng::Log::info(eng::cat("Global System Time is: ", timestamp));
    // On a first run the wait starts now: the elapsed time below is 0, so a 6-hour interval has to
    // pass in full.
    if (!PlayerPrefs::hasKey(prefkeys::lastPlayTime)) {
        PlayerPrefs::setInt(prefkeys::lastPlayTime, storable(timestamp));
        eng::Log::info("Initial Timestamp saved...");
    }
    const long long last = PlayerPrefs::getInt(prefkeys::lastPlayTime);
    const long long wait = static_cast<long long>(prizeTimeInterval) * kSecondsPerHour;
    if (timestamp - last >= wait) {
        if (ads) {
            ads->RequestRewardBasedVideo();
        }
        eng::Log::info("Wow, welcome back. You won something!");
        prizeIsReady = true;
        show(LanguageManager::Translate("LANG_FREECOIN_CLAIM"));
        return;
    }
    eng::Log::info("No prize available. come back later!");
    prizeIsReady = false;
    // With last = 1000, a 6-hour wait of 21600 and timestamp = 4600, 18000 seconds remain, shown
    // as "05:00:00". With the clock set back, so that last = 10000 and timestamp = 2800, it is
    // 28800, or "08:00:00".
    const long long remaining = last + wait - timestamp;
    timeRemainedToNextPrize = remaining;
    timeRemainedInt = static_cast<float>(remaining);
    eng::Log::info(eng::cat("timeRemainedToNextPrize: ", remaining));
    show(LanguageManager::Translate("LANG_NEXT_PRIZE_IN") + countdown(remaining));
}

void FreeCoinController::screenStart() {
    sinceStart_ = 0;
    startRoutine(writeLabel());
}

eng::Routine FreeCoinController::writeLabel() {
    co_await eng::waitSeconds(0.05f);
    // The interval is read after awake may have lowered it, so the label names the wait in force.
    if (auto* label = gameObject().getComponentInChildren<eng::TextMesh>()) {
        label->text = eng::cat(prizeAmount, LanguageManager::Translate("LANG_FREECOIN_1"), prizeTimeInterval,
                               LanguageManager::Translate("LANG_FREECOIN_2"));
    }
}

void FreeCoinController::screenUpdate() {
    sinceStart_ += eng::Time::deltaTime();
    if (!prizeIsReady) {
        // Counted down by frame time, without reading the wall clock again. At zero the text stays
        // "00:00:00"; the prize becomes ready only when awake runs again.
        timeRemainedInt = std::max(timeRemainedInt - eng::Time::deltaTime(), 0.0f);
        show(LanguageManager::Translate("LANG_NEXT_PRIZE_IN") +
             countdown(static_cast<long long>(timeRemainedInt)));
        return;
    }
    // Until then the text from awake stays and the collider remains closed.
    if (sinceStart_ < enableAfterSeconds) {
        return;
    }
    auto* ads = AdvertManager::of(adManager);
    const bool videoReady = ads && ads->isRewardBasedVideoLoaded();
    // Set again every frame, so the button closes if the video is no longer loaded. Without an ad
    // manager it is never opened.
    if (collider_ && ads) {
        collider_->enabled = videoReady;
    }
    show(LanguageManager::Translate(videoReady ? "LANG_FREECOIN_CLAIM" : "LANG_FREECOIN_VIDEONOTLOADED"));
}

void FreeCoinController::tapped() {
    // A tap during the wait leaves the timestamp alone, so it does not restart the countdown.
    if (!prizeIsReady) {
        PlayerPrefs::setInt(prefkeys::FreeCoinBtnCallVideo, 1);
        return;
    }
    tapFlag = true;
    closeGate();
    if (auto* ads = AdvertManager::of(adManager)) {
        eng::Log::info("Showing a video...");
        ads->ShowRewardBasedVideo();
    }
    // Must be stored before the reload, or the next awake would find the old time and offer the
    // prize again. The value is the time awake read, so time spent in the menu already counts
    // towards the next wait.
    PlayerPrefs::setInt(prefkeys::lastPlayTime, storable(timestamp));
    startRoutine(reloadLater());
}

eng::Routine FreeCoinController::reloadLater() {
    co_await eng::waitSeconds(reloadAfterSeconds);
    eng::SceneManager::reloadActiveScene();
}
