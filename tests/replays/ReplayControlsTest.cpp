/*
 * Feeds key and pointer presses to the replay controls and counts the recorded frames they then
 * release. Each test hands events to handle, and framesAfter adds real time and takes frames until
 * none is due. Speed, pause and steps live in the controls object, so the order of calls within a
 * test matters.
 */
#include "engine/replay/ReplayControls.h"

#include <gtest/gtest.h>

namespace {

using eng::InputEvent;
using eng::Key;

InputEvent keyDown(Key key) {
    return {InputEvent::Type::KeyDown, 0, {}, key};
}

// Adds the real time once, then drains it. The cap of 1000 ends the loop if takeFrame never says
// no.
int framesAfter(eng::ReplayControls& controls, double realSeconds, float frameSeconds) {
    controls.advance(realSeconds);
    int frames = 0;
    while (frames < 1000 && controls.takeFrame(frameSeconds)) {
        ++frames;
    }
    return frames;
}

TEST(ReplayControlsTest, SpeedKeysSetHowManyRecordedFramesASecondOfRealTimePlays) {
    const struct {
        Key key;
        int frames; // of 1/30 s in one real second
    } cases[] = {{Key::Digit1, 15}, {Key::Digit2, 30}, {Key::Digit3, 60}, {Key::Digit4, 120}};
    for (const auto& c : cases) {
        eng::ReplayControls controls;
        const InputEvent press[] = {keyDown(c.key)};
        controls.handle(press, {1280, 720}, {1280, 720});
        // Frames of 1/32 s are exact in binary, so no frame is lost to rounding: Digit1 expects 15
        // * 32 / 30 = 16, Digit4 expects 128.
        EXPECT_EQ(framesAfter(controls, 1.0, 1.0f / 32), c.frames * 32 / 30) << eng::Input::keyName(c.key);
    }
}

TEST(ReplayControlsTest, PausedPlaysNothingButOneFrameAStep) {
    eng::ReplayControls controls;
    const InputEvent pause[] = {keyDown(Key::Space)};
    controls.handle(pause, {1280, 720}, {1280, 720});
    ASSERT_TRUE(controls.paused());
    EXPECT_EQ(framesAfter(controls, 5.0, 1.0f / 32), 0);
    const InputEvent steps[] = {keyDown(Key::Right), keyDown(Key::Right)};
    controls.handle(steps, {1280, 720}, {1280, 720});
    // No real time is added, so both frames come from the two key presses alone.
    EXPECT_EQ(framesAfter(controls, 0, 1.0f / 32), 2);
    const InputEvent resume[] = {keyDown(Key::P)};
    controls.handle(resume, {1280, 720}, {1280, 720});
    EXPECT_FALSE(controls.paused());
    // Half a second gives 0.5 * 32 = 16; the five paused seconds would have added 160 more.
    EXPECT_EQ(framesAfter(controls, 0.5, 1.0f / 32), 16) << "the paused time is not made up for";
}

// The buttons along the bottom do what the keys do; the window may be drawn at another size.
TEST(ReplayControlsTest, ButtonsUnderThePointerActLikeTheKeys) {
    eng::ReplayControls controls;
    const eng::Vec2 output{2560, 1440}, window{1280, 720};
    auto centreOf = [&](const std::string& label) {
        for (const auto& box : controls.overlay(output, 0, 10)) {
            if (box.text == label) {
                const eng::Vec2 middle = (box.min + box.max) * 0.5f;
                // Scales from output to window size and flips y: a middle of (200, 100) becomes
                // (100, 719 - 50 = 669).
                return eng::Vec2{middle.x * window.x / output.x,
                                 window.y - 1 - middle.y * window.y / output.y};
            }
        }
        ADD_FAILURE() << "no button " << label;
        return eng::Vec2{};
    };
    const InputEvent fast[] = {{InputEvent::Type::PointerDown, 0, centreOf("4x")}};
    controls.handle(fast, output, window);
    EXPECT_EQ(controls.speed(), 4);
    const InputEvent pause[] = {{InputEvent::Type::PointerDown, 0, centreOf("Pause")}};
    controls.handle(pause, output, window);
    EXPECT_TRUE(controls.paused());
    const InputEvent step[] = {{InputEvent::Type::PointerDown, 0, centreOf("Step")}};
    controls.handle(step, output, window);
    // At 4x a running replay would give about 400 frames here.
    EXPECT_EQ(framesAfter(controls, 1, 0.01f), 1);
}

} // namespace
