/*
 * Checks how long a toast stays up, what replaces it and which lengths are accepted. The fixture
 * owns an engine and drives it with headless frames until enough unscaled time has passed, while
 * the tests look at Toast::current() between frames. Toasts and log are static and outlive a test,
 * so SetUp() clears both.
 */
#include "engine/render/Toast.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

class ToastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Toast::clear();
        Log::clear();
    }
    void TearDown() override { Toast::clear(); }

    // Headless frames of 1/30 s until `seconds` of real time have passed.
    void runFor(double seconds) {
        double until = Time::unscaledTime() + seconds;
        // The small tolerance absorbs rounding in the summed frame times. Without it, 0.9 s could
        // take 28 frames instead of 27.
        while (Time::unscaledTime() + 1e-6 < until) {
            engine.runFrame(1.0f / 30);
        }
    }

    Engine engine;
};

TEST_F(ToastTest, LastsItsSecondsOfRealTimeEvenWhenTheGameIsPaused) {
    for (int seconds : {1, 2, 3}) {
        SCOPED_TRACE(seconds);
        Time::setTimeScale(0);
        Toast::show("Other Player Disconnected", seconds, ToastPosition::Bottom);
        ASSERT_TRUE(Toast::current());
        EXPECT_EQ(Toast::current()->text, "Other Player Disconnected");
        EXPECT_EQ(Toast::current()->position, ToastPosition::Bottom);
        // Looks 0.1 s before and 0.1 s after the expiry: for a length of 1 the toast must still
        // show at 0.9 s and be gone at 1.1 s.
        runFor(seconds - 0.1);
        EXPECT_TRUE(Toast::current());
        runFor(0.2);
        EXPECT_FALSE(Toast::current());
    }
}

TEST_F(ToastTest, NewToastReplacesTheOneShowing) {
    Toast::show("Rematch request sent", 3, ToastPosition::Bottom);
    runFor(2);
    Toast::show("Facebook error", 1, ToastPosition::Top);
    auto shown = Toast::current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "Facebook error");
    EXPECT_EQ(shown->position, ToastPosition::Top);
    EXPECT_NEAR(shown->expiresAt, Time::unscaledTime() + 1, 1e-9);
    runFor(1.1);
    EXPECT_FALSE(Toast::current()); // the first one's time is not restored
}

TEST_F(ToastTest, LengthOutsideOneToThreeSecondsIsAnErrorAndClamped) {
    struct Case {
        int seconds;
        double shownFor;
    };
    for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{5, 3}}) {
        SCOPED_TRACE(c.seconds);
        Log::clear();
        Toast::show("Hello", c.seconds);
        EXPECT_TRUE(
            Log::contains("Toast length must be 1, 2 or 3 seconds, not " + std::to_string(c.seconds)));
        ASSERT_TRUE(Toast::current());
        // No frame has run since show(), so the difference is the full clamped length, such as 3
        // for a request of 5.
        EXPECT_NEAR(Toast::current()->expiresAt - Time::unscaledTime(), c.shownFor, 1e-9);
        Toast::clear();
    }
}

} // namespace
