// CPU cost of one frame of the match scene (fixed steps, behaviours and drawing at 1280x720 on
// SDL's software renderer) next to a bare clear-and-present on the same kind of renderer, and next to
// the same frame with the camera nudged every frame, so that every renderer is projected afresh
// instead of reusing last frame's triangles.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BuildList.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Shared by both benchmarks, so the bare baseline and the match scene fill the same number of
// pixels.
constexpr int kWidth = 1280, kHeight = 720;

std::filesystem::path benchPrefs() {
    auto folder = std::filesystem::temp_directory_path() / "brassfield-bench";
    std::filesystem::create_directories(folder);
    return folder / "prefs.sqlite";
}

void BM_BareClearPresent(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null too, so the one check below covers both failures.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 13, 23, 15, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    // The software renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareClearPresent)->Unit(benchmark::kMicrosecond);

void matchFrames(benchmark::State& state, bool nudgeCamera) {
    eng::Log::setEcho(false);
    eng::PlayerPrefs::open(benchPrefs());
    eng::PlayerPrefs::deleteAll();
    {
        eng::Engine engine;
        engine.setPhysics(std::make_unique<eng::Box2DWorld>());
        scenes::registerScenes();
        eng::SceneManager::loadNow("Game-c#");
        std::string error;
        auto renderer = eng::SdlRenderer::createOffscreen(kWidth, kHeight, error);
        if (!renderer) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.setRenderHook([&renderer] { renderer->draw(); });
        eng::Camera* camera = eng::Camera::main();
        const eng::Vec3 at = camera ? camera->transform().position() : eng::Vec3{};
        float nudge = 1e-4f;
        for (auto _ : state) {
            if (nudgeCamera && camera) {
                nudge = -nudge; // a ten-thousandth of a unit: the same picture, a different view
                camera->transform().setPosition(at + eng::Vec3{nudge, 0, 0});
            }
            engine.runFrame(1.0f / 30.0f);
        }
        state.counters["projected"] = benchmark::Counter(
            static_cast<double>(renderer->projections().misses()), benchmark::Counter::kAvgIterations);
        engine.setRenderHook({});
    }
    eng::PlayerPrefs::close();
}

void BM_MatchFrame(benchmark::State& state) {
    matchFrames(state, false);
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

void BM_MatchFrameCameraMoving(benchmark::State& state) {
    matchFrames(state, true);
}
BENCHMARK(BM_MatchFrameCameraMoving)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
