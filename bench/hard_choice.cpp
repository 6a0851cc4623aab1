// How long the hard computer thinks before a flick (it rehearses every candidate in a copy of the
// physics, all in one frame), next to one frame of the same match.
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/pitch/HardOpponent.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/PlayerAI.h"
#include "game/scenes/BuildList.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// A match at kick-off with the opening walks over and the computer side quiet.
void kickOff(eng::Engine& engine) {
    eng::Log::setEcho(false);
    bench::freshProfile("brassfield-bench-hard");
    bench::startMatch(engine, std::make_unique<eng::Box2DWorld>());
    eng::GameObject::findWithTag("opponentAI")->setActive(false);
    for (int i = 0; i < 40; ++i) {
        engine.runFrame(1.0f / 30.0f);
    }
}

void BM_HardChoiceAtKickOff(benchmark::State& state) {
    eng::Engine engine;
    kickOff(engine);
    eng::GameObject& ball = *eng::GameObject::findWithTag("ball");
    for (auto _ : state) {
        benchmark::DoNotOptimize(HardOpponent::choose(OpponentAI::myTeam, PlayerAI::playerTeam, ball, 35.4f));
    }
}
BENCHMARK(BM_HardChoiceAtKickOff)->Unit(benchmark::kMillisecond);

void BM_MatchFrame(benchmark::State& state) {
    eng::Engine engine;
    kickOff(engine);
    for (auto _ : state) {
        engine.runFrame(1.0f / 30.0f);
    }
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
