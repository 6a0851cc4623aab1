/*
 * Checks what an engine leaves behind when it goes out of scope, and that a quit request by itself
 * stops nothing. Much of the state is reached through static calls, so engines that follow one
 * another in a process would share it. The tests fill that state inside a block, let the closing
 * brace end the engine and then look at what is left.
 */
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

using eng::GameObject;
using eng::SceneManager;

namespace {

eng::Routine forever() {
    for (;;) {
        co_await eng::nextFrame();
        note("old routine");
    }
}

// Tests run engine after engine in one process: an ended engine must leave nothing behind.
TEST(Engine, EndingItLeavesNothingForTheNext) {
    {
        eng::Engine engine;
        EXPECT_EQ(eng::Engine::current(), &engine);
        SceneManager::registerScene("Old", 3, [] {
            recorded("Scene", {{"start", [](Recorder& r) { r.startRoutine(forever()); }}});
            GameObject::dontDestroyOnLoad(recorded("Survivor"));
            // Makes an object while the engine is already destroying the others, so a single pass
            // over the objects present at the start would miss it.
            recorded("Spawner", {{"onDestroy", [](Recorder&) { recorded("Debris"); }}});
        });
        SceneManager::loadNow("Old");
        engine.runFrame(1.0f / 30);
        // No frame follows, so this request and the callback below are still waiting when the
        // engine ends.
        SceneManager::loadScene("Old");
        eng::ServiceQueue::post([] { note("old callback"); });
        eng::Time::setTimeScale(0.5f);
    }
    EXPECT_EQ(eng::Engine::current(), nullptr);
    EXPECT_TRUE(eng::World::liveObjects().empty()) << "objects made while ending go too";
    EXPECT_EQ(eng::RoutineScheduler::count(), 0u);
    EXPECT_FALSE(SceneManager::isRegistered("Old"));
    EXPECT_FALSE(SceneManager::hasPendingLoad());
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    EXPECT_EQ(eng::ServiceQueue::pending(), 0u);

    eng::Engine next;
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_EQ(eng::Time::frameCount(), 0);
    // Whatever the first engine wrote is dropped, so a line after the next frame would come from
    // something that outlived it.
    hookLog().clear();
    next.runFrame(1.0f / 30);
    EXPECT_TRUE(hookLog().empty());
}

// Each generation spawns the next as it ends, for more generations than an ending goes round.
int& generations() {
    static int count = 0;
    return count;
}

void spawnOnDestroy() {
    // The call that brings the count to 20 makes nothing, so the chain comes to 19 objects and
    // then stops by itself.
    if (++generations() < 20) {
        recorded("Hydra", {{"onDestroy", [](Recorder&) { spawnOnDestroy(); }}});
    }
}

TEST(Engine, SpawningWhileEndingIsCutShortWithAnError) {
    generations() = 0;
    {
        eng::Engine engine;
        spawnOnDestroy();
        eng::Log::clear();
    }
    EXPECT_TRUE(eng::Log::contains("Destroying objects keeps creating new ones; 1 are left"));
    EXPECT_EQ(eng::World::liveObjects().size(), 1u);
    // Takes up the chain where the ending gave up; the count of 20 below shows that it ran to its
    // last generation.
    eng::World::destroyAll(true);
    EXPECT_TRUE(eng::World::liveObjects().empty());
    EXPECT_EQ(generations(), 20);
}

TEST(Engine, QuitIsOnlyARequest) {
    eng::Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    engine.requestQuit();
    EXPECT_TRUE(engine.quitRequested());
    engine.runFrame(1.0f / 30);
    EXPECT_EQ(eng::Time::frameCount(), 1) << "frames still run; the runner decides when to stop";
}

} // namespace
