/*
 * Runs one frame with something to do at each stage and compares the log with the full expected
 * order. A first frame gets the starts of A and D out of the way. The test then adds a new object,
 * a posted callback and a press, clears the log and runs the frame that counts. In it, A's hooks
 * ask for a destruction and a scene load, which shows when such requests are carried out.
 */
#include "engine/app/Engine.h"
#include "engine/core/ServiceQueue.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/engine/app/FakePhysicsWorld.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using eng::GameObject;

namespace {

eng::Routine everyFrame() {
    for (;;) {
        co_await eng::nextFrame();
        note("routine");
    }
}

// Holds A's requests back in the first frame, whose count is 1, so that both fall in the measured
// one.
bool secondFrame() {
    return eng::Time::frameCount() == 2;
}

// Everything one frame can do, logged in the order the engine does it.
TEST(FrameOrder, OneFrameInTheDocumentedOrder) {
    eng::Engine engine;
    auto& physics = FakePhysicsWorld::installIn(engine);
    physics.onStep = [] { note("physics step"); };
    engine.setFrameStartHook([] { note("frame start"); });
    engine.setRenderHook([] { note("render"); });
    eng::SceneManager::registerScene("Next", 1, [] { recorded("Next"); });
    eng::SceneManager::addSceneLoadedListener([](const std::string& name, int) { note("loaded " + name); });

    GameObject::create("Main Camera", "MainCamera")->addComponent<eng::Camera>();
    auto* a = recorded("A", {{"start", [](Recorder& r) { r.startRoutine(everyFrame()); }},
                             {"update",
                              [](Recorder&) {
                                  if (secondFrame()) {
                                      GameObject::destroy(named("D"));
                                  }
                              }},
                             {"lateUpdate", [](Recorder&) {
                                  if (secondFrame()) {
                                      eng::SceneManager::loadScene("Next");
                                  }
                              }}});
    recorded("D");
    physics.target = a;
    engine.runFrame(1.0f / 30);

    // Made between the frames, so its start falls in the measured frame, while anything logged at
    // its creation is cleared below.
    recorded("N");
    eng::ServiceQueue::post([] { note("service"); });
    hookLog().clear();
    const eng::InputEvent press[] = {{eng::InputEvent::Type::PointerDown, 0, {640, 360}}};
    engine.runFrame(1.0f / 30, press);

    // Both fixed rounds run before N has started, so N has no fixedUpdate here. D is destroyed in
    // A's update and gets no update of its own, yet its onDisable and onDestroy wait until after
    // rendering. The scene load comes last and removes A and N before Next wakes.
    const std::vector<std::string> expected{
        "frame start",   "service",       "A.fixedUpdate", "D.fixedUpdate", "physics step",
        "A.fixedUpdate", "D.fixedUpdate", "physics step",  "A.onMouseDown", "N.start",
        "A.update",      "N.update",      "routine",       "A.lateUpdate",  "N.lateUpdate",
        "render",        "D.onDisable",   "D.onDestroy",   "A.onDisable",   "A.onDestroy",
        "N.onDisable",   "N.onDestroy",   "Next.awake",    "Next.onEnable", "loaded Next"};
    EXPECT_EQ(hookLog(), expected);
}

} // namespace
