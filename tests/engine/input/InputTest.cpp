/*
 * Feeds lists of input events to the engine frame by frame and checks the mouse, touch and key
 * state that each frame shows. Small helpers build the events, and describe() flattens the whole
 * state into one line, so a case is just a list of frames with the line expected after each. An
 * unexpected extra press or touch therefore fails a case as surely as a missing one. Separate
 * tests cover key names, screen size and asking for a touch that is not there.
 */
#include "engine/input/Input.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using eng::Input;
using eng::InputEvent;
using eng::Key;

namespace {

using Type = InputEvent::Type;

InputEvent down(float x, float y, int finger = 0) {
    return {Type::PointerDown, finger, {x, y}};
}
InputEvent move(float x, float y, int finger = 0) {
    return {Type::PointerMove, finger, {x, y}};
}
InputEvent up(float x, float y, int finger = 0) {
    return {Type::PointerUp, finger, {x, y}};
}
// Finger and position are placeholders here, needed only to reach the key field.
InputEvent keyDown(Key key) {
    return {Type::KeyDown, 0, {}, key};
}
InputEvent keyUp(Key key) {
    return {Type::KeyUp, 0, {}, key};
}

const char* phaseName(eng::TouchPhase phase) {
    switch (phase) {
    case eng::TouchPhase::Began: return "Began";
    case eng::TouchPhase::Moved: return "Moved";
    case eng::TouchPhase::Stationary: return "Stationary";
    case eng::TouchPhase::Ended: return "Ended";
    }
    // Reached only by a value outside the enumeration; having no default lets the compiler warn
    // when a phase is added.
    return "?";
}

// The whole input state of a frame in one line.
std::string describe() {
    std::string s = "mouse";
    s += Input::getMouseButtonDown(0) ? " down" : "";
    s += Input::getMouseButton(0) ? " held" : "";
    s += Input::getMouseButtonUp(0) ? " up" : "";
    s += eng::cat(" at ", Input::mousePosition().x, ",", Input::mousePosition().y);
    for (int i = 0; i < Input::touchCount(); ++i) {
        auto touch = Input::getTouch(i);
        s += eng::cat(" | touch ", touch.fingerId, " ", phaseName(touch.phase), " ", touch.position.x, ",",
                      touch.position.y);
    }
    // Key::Other is not in the list, so pressing it shows up only as "any".
    const std::pair<Key, const char*> keys[] = {
        {Key::P, "P"}, {Key::R, "R"}, {Key::W, "W"}, {Key::L, "L"}, {Key::Escape, "Escape"}};
    for (auto [key, name] : keys) {
        s += Input::getKeyDown(key) ? eng::cat(" | ", name, " down") : "";
        s += Input::getKey(key) ? eng::cat(" | ", name, " held") : "";
        s += Input::getKeyUp(key) ? eng::cat(" | ", name, " up") : "";
    }
    s += Input::anyKeyDown() ? " | any" : "";
    return s;
}

// Events are handed over in order within one frame, and the text is the state after that frame has
// run.
struct InputFrame {
    std::vector<InputEvent> events;
    std::string expected;
};

struct InputCase {
    const char* name;
    std::vector<InputFrame> frames;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// A press and release in one frame shows the mouse down and up together, but the touch Began first
// and Ended only on the next frame, so neither phase is lost. If a new press arrives on that next
// frame, its Began takes the place of the Ended. A move to the position already held counts as
// Stationary. The mouse follows finger 0 alone, yet a second finger still sets "any".
const InputCase kInputCases[] = {
    {"PressHoldMoveRelease",
     {{{down(100, 50)}, "mouse down held at 100,50 | touch 0 Began 100,50 | any"},
      {{}, "mouse held at 100,50 | touch 0 Stationary 100,50"},
      {{move(120, 60), move(121, 61)}, "mouse held at 121,61 | touch 0 Moved 121,61"},
      {{move(121, 61)}, "mouse held at 121,61 | touch 0 Stationary 121,61"},
      {{up(125, 60)}, "mouse up at 125,60 | touch 0 Ended 125,60"},
      {{}, "mouse at 125,60"}}},
    {"PressAndReleaseInOneFrame",
     {{{down(10, 700), up(12, 700)}, "mouse down up at 12,700 | touch 0 Began 12,700 | any"},
      {{}, "mouse at 12,700 | touch 0 Ended 12,700"},
      {{}, "mouse at 12,700"}}},
    {"TwoTapsInARow",
     {{{down(1, 1), up(1, 1)}, "mouse down up at 1,1 | touch 0 Began 1,1 | any"},
      {{down(2, 2)}, "mouse down held at 2,2 | touch 0 Began 2,2 | any"},
      {{up(2, 2)}, "mouse up at 2,2 | touch 0 Ended 2,2"}}},
    {"HoverIsNoTouch", {{{move(5, 6)}, "mouse at 5,6"}, {{}, "mouse at 5,6"}}},
    {"ReleaseWithoutPressIsNothing", {{{up(7, 8)}, "mouse at 7,8"}}},
    {"SecondFingerLeavesTheMouseAlone",
     {{{down(10, 10)}, "mouse down held at 10,10 | touch 0 Began 10,10 | any"},
      {{down(200, 100, 1)}, "mouse held at 10,10 | touch 0 Stationary 10,10 | touch 1 Began 200,100 | any"},
      {{move(210, 100, 1)}, "mouse held at 10,10 | touch 0 Stationary 10,10 | touch 1 Moved 210,100"},
      {{up(210, 100, 1)}, "mouse held at 10,10 | touch 0 Stationary 10,10 | touch 1 Ended 210,100"},
      {{}, "mouse held at 10,10 | touch 0 Stationary 10,10"}}},
    {"KeyPressHoldRelease",
     {{{keyDown(Key::P)}, "mouse at 0,0 | P down | P held | any"},
      {{}, "mouse at 0,0 | P held"},
      {{keyUp(Key::P)}, "mouse at 0,0 | P up"},
      {{}, "mouse at 0,0"}}},
    {"HeldKeyRepeatsAreNoNewPress",
     {{{keyDown(Key::Escape)}, "mouse at 0,0 | Escape down | Escape held | any"},
      {{keyDown(Key::Escape), keyDown(Key::Escape)}, "mouse at 0,0 | Escape held"}}},
    {"KeyTappedInOneFrame", {{{keyDown(Key::R), keyUp(Key::R)}, "mouse at 0,0 | R down | R up | any"}}},
    {"SeveralKeys",
     {{{keyDown(Key::W), keyDown(Key::L)}, "mouse at 0,0 | W down | W held | L down | L held | any"},
      {{keyUp(Key::W), keyDown(Key::Other)}, "mouse at 0,0 | W up | L held | any"}}},
};

class InputRule : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputRule, StatePerFrame) {
    const InputCase& c = GetParam();
    // A new engine for each case, so keys or fingers left down by one do not show in the next.
    eng::Engine engine;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        engine.runFrame(1.0f / 30, c.frames[i].events);
        // Frames are counted from 1 in the message, while the loop starts at 0.
        EXPECT_EQ(describe(), c.frames[i].expected) << "frame " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Input, InputRule, ::testing::ValuesIn(kInputCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Input, KeyNamesAndScreen) {
    EXPECT_EQ(Input::keyFromName("P"), Key::P);
    EXPECT_EQ(Input::keyFromName("R"), Key::R);
    EXPECT_EQ(Input::keyFromName("W"), Key::W);
    EXPECT_EQ(Input::keyFromName("L"), Key::L);
    EXPECT_EQ(Input::keyFromName("Escape"), Key::Escape);
    // Names are matched by exact case, and an unknown name gives Key::Other instead of failing.
    EXPECT_EQ(Input::keyFromName("escape"), Key::Other);
    EXPECT_EQ(Input::keyFromName("Q"), Key::Other);
    // Both sizes are pinned to at least 1, so zero and negative values read back as 1.
    eng::Screen::setSize(0, -5);
    EXPECT_EQ(eng::Screen::width(), 1);
    EXPECT_EQ(eng::Screen::height(), 1);
    eng::Screen::setSize(1280, 720);
    EXPECT_EQ(eng::Screen::width(), 1280);
}

TEST(Input, TouchOutOfRangeIsAnErrorNotAPress) {
    eng::Engine engine;
    const InputEvent press[] = {down(3, 4)};
    engine.runFrame(1.0f / 30, press);
    ASSERT_EQ(Input::touchCount(), 1);
    // Cleared after the press, so the message looked for below must come from the bad request.
    eng::Log::clear();
    // With one touch down the only valid index is 0, so this is the first one past the end.
    auto missing = Input::getTouch(1);
    EXPECT_TRUE(eng::Log::contains("Touch 1 requested but only 1 touches are down"));
    // A caller that polls for Began must not take the placeholder for a new press, and -1 matches
    // no finger used in these tests.
    EXPECT_NE(missing.phase, eng::TouchPhase::Began);
    EXPECT_EQ(missing.fingerId, -1);
}

} // namespace
