// How many times faster than real time a headless match runs with the bot playing side 1, next to
// bare physics stepping of the same scene's bodies for the same match time, measured in one run.
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

// Match time in seconds that both speed figures are scaled by. It caps the headless run and sets
// the step count of the bare run, but it is not handed to the game, whose own settings decide when
// a match finishes.
constexpr double kMatchSeconds = 60;
using Clock = std::chrono::steady_clock;

// Clears the stored preferences before the scene is built, so every iteration starts from default
// settings. Both benchmarks call it before starting the clock, which keeps the profile and scene
// build out of the timing.
void freshMatch(eng::Engine& engine) {
    eng::Log::setEcho(false);
    bench::freshProfile("brassfield-bench");
    bench::startMatch(engine, std::make_unique<eng::Box2DWorld>());
}

void BM_AutoplayMatch(benchmark::State& state) {
    for (auto _ : state) {
        eng::Engine engine;
        freshMatch(engine);
        AutoplayBot bot;
        eng::HeadlessRunner::Limits limits;
        // One second more than the match, so the finished flag normally ends the run and this
        // limit only bounds it at 61 s.
        limits.seconds = kMatchSeconds + 1;
        limits.stopWhen = [] { return GlobalGameManager::gameIsFinished; };
        auto started = Clock::now();
        eng::HeadlessRunner::run(
            engine, [&bot](double now) { return bot.eventsUntil(now); }, limits);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    }
    // A rate counter is divided by the measured time: five iterations stand for 300 match seconds,
    // so 0.3 s of measured time would read as 1000.
    state.counters["match_seconds_per_second"] = benchmark::Counter(
        kMatchSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_BarePhysicsOfTheMatchScene(benchmark::State& state) {
    // The cast drops any fraction of a step. A fixed step of 0.02 s would give 3000 steps for the
    // 60 s.
    const int steps = static_cast<int>(kMatchSeconds / eng::Time::fixedDeltaTime());
    for (auto _ : state) {
        eng::Engine engine;
        freshMatch(engine);
        engine.runFrame(1.0f / 30.0f); // bodies exist after the first step
        auto started = Clock::now();
        for (int i = 0; i < steps; ++i) {
            // Steps the physics directly, so no frame loop or bot runs between steps.
            engine.physics()->step(eng::Time::fixedDeltaTime());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    }
    state.counters["match_seconds_per_second"] = benchmark::Counter(
        kMatchSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BarePhysicsOfTheMatchScene)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
