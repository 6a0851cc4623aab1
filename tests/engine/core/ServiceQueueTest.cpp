/*
 * Checks that callbacks posted from any thread run on the thread that calls runFrame(), at the
 * start of a frame and in posting order. Callbacks leave notes in the shared hook log, or numbers
 * in a vector, and the tests compare those after running frames. The queue is static, so the last
 * test also checks that it does not carry callbacks from one engine to the next.
 */
#include "engine/core/ServiceQueue.h"
#include "engine/app/Engine.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using eng::ServiceQueue;

namespace {

constexpr float kFrame = 1.0f / 30;

TEST(ServiceQueue, CallbacksFromOtherThreadsRunAtTheStartOfTheNextFrameInOrder) {
    eng::Engine engine;
    recorded("Game");
    // One frame runs beforehand, so the object's first-frame hooks are over before the log is
    // cleared.
    engine.runFrame(kFrame);
    std::thread network([] {
        for (int i = 0; i < 3; ++i) {
            ServiceQueue::post([i] { note("answer " + std::to_string(i)); });
        }
    });
    // Joined before counting, so all three posts are certain to be in the queue.
    network.join();
    EXPECT_EQ(ServiceQueue::pending(), 3u);
    hookLog().clear();
    engine.runFrame(kFrame);
    ASSERT_GE(hookLog().size(), 4u);
    std::vector<std::string> firstLines(hookLog().begin(), hookLog().begin() + 4);
    EXPECT_EQ(firstLines, (std::vector<std::string>{"answer 0", "answer 1", "answer 2", "Game.fixedUpdate"}));
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

TEST(ServiceQueue, CallbacksPostedWhileDrainingWaitForTheNextFrame) {
    eng::Engine engine;
    // The inner post happens while the queue is being emptied. It has to wait a frame, otherwise a
    // callback that posts itself again would keep one frame going forever.
    ServiceQueue::post([] {
        note("first");
        ServiceQueue::post([] { note("posted by first"); });
    });
    ServiceQueue::post([] { note("second"); });
    hookLog().clear();
    engine.runFrame(kFrame);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ServiceQueue::pending(), 1u);
    engine.runFrame(kFrame);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"first", "second", "posted by first"}));
}

TEST(ServiceQueue, ManyThreadsLoseNothingAndKeepEachThreadsOrder) {
    eng::Engine engine;
    constexpr int kThreads = 8;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kEach; ++i) {
                // The vectors need no lock: posting threads only hand over the callback, and the
                // push happens inside runFrame() on this thread.
                ServiceQueue::post([t, i, &seen] { seen[t].push_back(i); });
            }
        });
    }
    auto allSeen = [&seen] {
        return std::all_of(seen.begin(), seen.end(),
                           [](const auto& s) { return s.size() == static_cast<size_t>(kEach); });
    };
    // frames run while the threads post
    for (int frame = 0; frame < 100000 && !allSeen(); ++frame) {
        engine.runFrame(kFrame);
    }
    // All posting is over after the joins, so one more frame is enough to collect whatever is
    // left.
    for (auto& thread : threads) {
        thread.join();
    }
    // a fast frame loop can end before slow-starting threads post; what they posted comes with the next frame
    engine.runFrame(kFrame);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        // Order is promised within a thread only; callbacks of different threads may mix freely.
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end())) << "thread " << t;
    }
}

TEST(ServiceQueue, AnEngineStartsAndEndsWithAnEmptyQueue) {
    // Posted while no engine exists, so building the next one must throw it away.
    ServiceQueue::post([] { note("stale"); });
    {
        eng::Engine engine;
        EXPECT_EQ(ServiceQueue::pending(), 0u);
        ServiceQueue::post([] { note("left behind"); });
    }
    EXPECT_EQ(ServiceQueue::pending(), 0u);
}

} // namespace
