/*
 * Checks the menu's free-coin prize: when it is due, how the countdown runs, and how a claim plays
 * a video and pays. The last claim is stored as whole seconds since the controller's base time,
 * and whether the prize is due is decided as the menu is made, so each test writes its claim time
 * before loading the scene. Two clocks are at work: frames move the countdown and the clip, while
 * the wall clock stands still until a test changes `now`.
 */
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "tests/game/shell/AdvertScreens.h"

#include <gtest/gtest.h>

#include <optional>

using eng::PlayerPrefs;
using std::chrono::hours;
using std::chrono::minutes;
using Secs = std::chrono::seconds;

namespace {

class FreeCoinControllerTest : public AdvertScreens {
  protected:
    // The fixture's start of 50 years of 365 days and 17 s gives 1,576,800,017, which still fits a
    // 32-bit int.
    int nowStamp() const {
        return static_cast<int>(std::chrono::duration_cast<Secs>(now - FreeCoinController::baseTime).count());
    }
    // Needs the menu scene to be loaded, since the lookup result is used unchecked.
    eng::Collider* button() {
        return eng::GameObject::find("FreeCoinsButton")->getComponent<eng::Collider>();
    }
};

TEST_F(FreeCoinControllerTest, ThePrizeWaitsSixHoursFromTheLastClaimAndShowsWhatIsLeft) {
    // Time left is the wait minus the time since the claim: a claim 4:57:57 ago leaves 1:02:03 of
    // 6 hours. A claim stamped 24 hours in the future leaves 24 + 6 = 30 hours.
    const struct {
        const char* what;
        std::optional<std::chrono::seconds> sinceClaim; // none: never claimed
        std::optional<int> shortened;                   // none: key absent (after a logout)
        bool ready;
        const char* text;
    } cases[] = {
        {"first visit ever", std::nullopt, 6, false, "Next prize in: 06:00:00"},
        {"6 h 1 s ago", hours(6) + Secs(1), 6, true, "Tap to claim the prize!"},
        {"exactly 6 h ago", hours(6), 6, true, "Tap to claim the prize!"},
        {"1:02:03 left", hours(6) - (hours(1) + minutes(2) + Secs(3)), 6, false, "Next prize in: 01:02:03"},
        {"clock set back a day", -hours(24), 6, false, "Next prize in: 30:00:00"},
        {"wait shortened to 2 h", hours(3), 2, true, "Tap to claim the prize!"},
        {"after a logout", Secs(0), std::nullopt, true, "Tap to claim the prize!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The interval is static and survives a scene load, so one case's shortened wait would
        // otherwise decide the next case.
        FreeCoinController::prizeTimeInterval = FreeCoinController::defaultWaitHours;
        PlayerPrefs::deleteKey(prefkeys::lastPlayTime);
        PlayerPrefs::deleteKey(prefkeys::ShortenedWaitTime);
        if (c.sinceClaim) {
            PlayerPrefs::setInt(prefkeys::lastPlayTime, nowStamp() - static_cast<int>(c.sinceClaim->count()));
        }
        if (c.shortened) {
            PlayerPrefs::setInt(prefkeys::ShortenedWaitTime, *c.shortened);
        }
        ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#")); // decided as the menu is made
        EXPECT_EQ(FreeCoinController::prizeIsReady, c.ready);
        EXPECT_EQ(textOf("FreeCoinTimer"), c.text);
        // A first visit stores the present as the last claim, so a new player waits the full time;
        // an existing stamp is left alone.
        EXPECT_EQ(PlayerPrefs::getInt(prefkeys::lastPlayTime),
                  c.sinceClaim ? nowStamp() - static_cast<int>(c.sinceClaim->count()) : nowStamp());
        // a lowered wait holds for the run; the key is back at 6 for the next one
        EXPECT_EQ(PlayerPrefs::getInt(prefkeys::ShortenedWaitTime), 6);
    }
    // The logout case has to stay last for this check. Its missing key counts as a wait of 0
    // hours, which is why a claim made 0 s ago was already due.
    EXPECT_EQ(FreeCoinController::prizeTimeInterval, 0) << "the logout's 0 hours stay for the run";
}

TEST_F(FreeCoinControllerTest, TheCountdownRunsWithTheFramesAndStopsAtZero) {
    // Leaves 12 s of the wait.
    PlayerPrefs::setInt(prefkeys::lastPlayTime, nowStamp() - static_cast<int>((hours(6) - Secs(12)).count()));
    open("Menu-c#");
    seconds(0.1);
    EXPECT_EQ(textOf("FreeCoinsButton-Label"), "100 Free coins every 6 hours!");
    EXPECT_FALSE(button()->enabled);
    seconds(5);
    // 12 - 5.1 = 6.9 s are left, and the display drops the fraction.
    EXPECT_EQ(textOf("FreeCoinTimer"), "Next prize in: 00:00:06");
    seconds(10);
    // 15.1 s have passed by now, more than the 12 that were left, so the display must hold at zero
    // and not go negative.
    EXPECT_EQ(textOf("FreeCoinTimer"), "Next prize in: 00:00:00");
    EXPECT_FALSE(FreeCoinController::prizeIsReady) << "decided only when the menu is made again";
    EXPECT_FALSE(button()->enabled);
}

TEST_F(FreeCoinControllerTest, AClaimShowsTheVideoRestartsTheWaitAndPaysOnceOnTheClose) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 50);
    PlayerPrefs::setInt(prefkeys::lastPlayTime, nowStamp() - static_cast<int>(Secs(hours(7)).count()));
    open("Menu-c#");
    seconds(1);
    EXPECT_FALSE(button()->enabled) << "not in the first 2 s";
    seconds(1.2);
    ASSERT_TRUE(button()->enabled);
    EXPECT_EQ(textOf("FreeCoinTimer"), "Tap to claim the prize!");
    tap("FreeCoinsButton");
    seconds(0.3);
    ASSERT_TRUE(showing("AdVideo"));
    // The new wait is stored while the clip is still on screen, before any coins are paid.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::lastPlayTime), nowStamp());
    watchToTheEnd();
    EXPECT_EQ(money(), 150);
    // About 4 s after the tap the reloaded menu has already counted below 6 hours, so the text
    // begins with 05.
    seconds(1.5);
    // the menu came back 3 s after the tap, with a full wait ahead
    EXPECT_EQ(textOf("FreeCoinTimer").substr(0, 18), "Next prize in: 05:");
    EXPECT_FALSE(FreeCoinController::prizeIsReady);
    // Leaves time for a second payment to show itself, if the reloaded menu were to pay again.
    seconds(3);
    EXPECT_EQ(money(), 150);
    EXPECT_EQ(eng::Log::count("Video has been watched"), 1u);

    // The claim was stamped with the unmoved `now`, so exactly 6 hours have passed, and that is
    // enough.
    now += hours(6);
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    frames(1);
    EXPECT_TRUE(FreeCoinController::prizeIsReady) << "six hours on, the next prize";
}

TEST_F(FreeCoinControllerTest, WithoutALoadedVideoTheButtonSaysSoAndStaysOff) {
    ASSERT_TRUE(HouseAdSettings::configure("never"));
    PlayerPrefs::setInt(prefkeys::lastPlayTime, nowStamp() - static_cast<int>(Secs(hours(7)).count()));
    open("Menu-c#");
    // Longer than the 2 s for which the button is held back in any case, so what keeps it off here
    // is the missing video.
    seconds(3);
    EXPECT_TRUE(FreeCoinController::prizeIsReady);
    EXPECT_FALSE(button()->enabled);
    EXPECT_EQ(textOf("FreeCoinTimer"), "Video Ad is not ready.");
}

} // namespace
