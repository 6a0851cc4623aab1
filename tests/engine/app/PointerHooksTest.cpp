/*
 * Checks which object hears of a press, a drag and a release, and where the pointer's ray goes.
 * Table cases list frames of input events; a shared test body feeds them to a new engine one frame
 * at a time and collects the onMouse lines with their frame numbers. The fake physics world
 * decides what a ray hits through its target pointer, so a case can change the aim between frames
 * without moving anything. A separate test reads the rays which that world has stored.
 */
#include "engine/app/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/app/FakePhysicsWorld.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using eng::GameObject;
using eng::InputEvent;

namespace {

using Type = InputEvent::Type;

// References to what the test body made, for the steps that run before a frame. Once a case has
// destroyed its target, later steps must not touch that reference.
struct World {
    FakePhysicsWorld& physics;
    GameObject& camera;
    GameObject& target;
    GameObject& other;
};

struct PointerFrame {
    std::vector<InputEvent> events;
    std::function<void(World&)> before; // runs before the frame
};

struct PointerCase {
    const char* name;
    std::vector<PointerFrame> frames;
    std::vector<std::string> expected; // pointer hooks with their frame number
};

// GoogleTest finds this overload by the parameter's type and prints the case name in place of raw
// bytes.
void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

const InputEvent kDown{Type::PointerDown, 0, {640, 360}};
const InputEvent kMove{Type::PointerMove, 0, {650, 370}};
const InputEvent kUp{Type::PointerUp, 0, {650, 370}};

void aimAtNothing(World& w) {
    w.physics.target = nullptr;
}
void aimAtOther(World& w) {
    w.physics.target = &w.other;
}

// A frame is written as its events, then its step. In PressDragRelease the press brings
// onMouseDown alone, frames 2 and 3 bring onMouseDrag whether or not the pointer moves, and the
// release in frame 4 brings onMouseUp without another drag. In ThePressedObjectKeepsThePointer the
// aim changes in frame 2, but Other hears nothing until the new press in frame 4.
const PointerCase kPointerCases[] = {
    {"PressDragRelease",
     {{{kDown}, {}}, {{}, {}}, {{kMove}, {}}, {{kUp}, {}}, {{}, {}}},
     {"1 Target.onMouseDown", "2 Target.onMouseDrag", "3 Target.onMouseDrag", "4 Target.onMouseUp"}},
    {"PressAndReleaseInOneFrame",
     {{{kDown, kUp}, {}}, {{}, {}}},
     {"1 Target.onMouseDown", "1 Target.onMouseUp"}},
    {"MissedPressReachesNobody",
     {{{kDown}, aimAtNothing}, {{}, [](World& w) { w.physics.target = &w.target; }}, {{kUp}, {}}},
     {}},
    {"ThePressedObjectKeepsThePointer",
     {{{kDown}, {}}, {{kMove}, aimAtOther}, {{kUp}, {}}, {{kDown}, {}}},
     {"1 Target.onMouseDown", "2 Target.onMouseDrag", "3 Target.onMouseUp", "4 Other.onMouseDown"}},
    {"DeactivatedTargetHearsNoMore",
     {{{kDown}, {}}, {{}, [](World& w) { w.target.setActive(false); }}, {{kUp}, {}}},
     {"1 Target.onMouseDown"}},
    {"DestroyedTargetHearsNoMore",
     {{{kDown}, {}}, {{}, [](World& w) { GameObject::destroy(&w.target); }}, {{}, {}}, {{kUp}, {}}},
     {"1 Target.onMouseDown"}},
    {"DisabledBehaviourHearsNothing",
     {{{kDown}, [](World& w) { w.target.getComponent<Recorder>()->setEnabled(false); }}, {{kUp}, {}}},
     {}},
    {"OtherFingersAreNoPointer",
     {{{{Type::PointerDown, 1, {640, 360}}}, {}}, {{{Type::PointerUp, 1, {640, 360}}}, {}}},
     {}},
    {"NoMainCameraNoPointer", {{{kDown}, [](World& w) { w.camera.setActive(false); }}, {{kUp}, {}}}, {}},
};

class PointerRule : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerRule, HooksReachThePressedObject) {
    const PointerCase& c = GetParam();
    eng::Engine engine;
    auto& physics = FakePhysicsWorld::installIn(engine);
    auto* camera = GameObject::create("Main Camera", "MainCamera");
    camera->addComponent<eng::Camera>();
    auto* target = recorded("Target");
    auto* other = recorded("Other");
    physics.target = target;
    World world{physics, *camera, *target, *other};
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        if (c.frames[i].before) {
            c.frames[i].before(world);
        }
        // Clearing after the step and before the frame leaves just what this frame wrote.
        hookLog().clear();
        engine.runFrame(1.0f / 30, c.frames[i].events);
        for (const auto& line : hookLog()) {
            // Recorders log their other hooks too, such as update, so the pointer lines are picked
            // out.
            if (line.find(".onMouse") != std::string::npos) {
                seen.push_back(std::to_string(i + 1) + " " + line);
            }
        }
    }
    EXPECT_EQ(seen, c.expected);
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(App, PointerRule, ::testing::ValuesIn(kPointerCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// Screen pixels count from the bottom-left corner: the ray through (0, 0) leaves the camera
// towards its lower left.
TEST(PointerRay, ScreenOriginIsBottomLeft) {
    eng::Engine engine;
    auto& physics = FakePhysicsWorld::installIn(engine);
    auto* camera = GameObject::create("Main Camera", "MainCamera");
    camera->addComponent<eng::Camera>();
    // Press and release share a frame, so that the press in the next frame starts afresh instead
    // of meeting a pointer still held.
    const InputEvent lowerLeft[] = {{Type::PointerDown, 0, {0, 0}}, {Type::PointerUp, 0, {0, 0}}};
    const InputEvent upperRight[] = {{Type::PointerDown, 0, {1280, 720}}, {Type::PointerUp, 0, {1280, 720}}};
    const InputEvent centre[] = {{Type::PointerDown, 0, {640, 360}}};
    engine.runFrame(1.0f / 30, lowerLeft);
    engine.runFrame(1.0f / 30, upperRight);
    engine.runFrame(1.0f / 30, centre);
    // Five events give three rays: a release casts none.
    ASSERT_EQ(physics.rays.size(), 3u) << "one ray a press";
    EXPECT_LT(physics.rays[0].direction.x, 0);
    EXPECT_LT(physics.rays[0].direction.y, 0);
    EXPECT_GT(physics.rays[1].direction.x, 0);
    EXPECT_GT(physics.rays[1].direction.y, 0);
    EXPECT_NEAR(physics.rays[2].direction.x, 0, 1e-5);
    EXPECT_NEAR(physics.rays[2].direction.y, 0, 1e-5);
    EXPECT_NEAR(physics.rays[2].direction.z, 1, 1e-5) << "the camera looks along +z";
}

} // namespace
