// In a real window (run it under a display, or `xvfb-run -s "-screen 0 1280x720x24"`): the game's own
// CPU time per frame of an autoplay match — behaviours, physics, routines, and the renderer's projecting,
// clipping and sorting — next to the full frame, which adds what SDL does to put the triangles on the
// screen (the rasterizer: clears, geometry, texture uploads, present). The SDL calls are timed by
// standing in for them here and forwarding to SDL itself.
#include "bench/HeadlessMatch.h"
#include "engine/app/Engine.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/scenes/BuildList.h"
#include "game/shell/AutoplayBot.h"
#include "game/shell/LanguageManager.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double rasterSeconds = 0; // inside SDL's drawing calls this frame

// Calls SDL's own function of that name, timing it.
template <typename Function, typename... Args> auto timedSdl(const char* name, Args... args) {
    static auto real = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
    auto started = Clock::now();
    auto result = real(args...);
    rasterSeconds += std::chrono::duration<double>(Clock::now() - started).count();
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// The executable's definitions take the place of SDL's for the engine's calls.
extern "C" {
int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n, const int* i, int ni) {
    return timedSdl<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
        "SDL_RenderGeometry", r, t, v, n, i, ni);
}
int SDL_RenderClear(SDL_Renderer* r) {
    return timedSdl<int (*)(SDL_Renderer*)>("SDL_RenderClear", r);
}
void SDL_RenderPresent(SDL_Renderer* r) {
    static auto real = reinterpret_cast<void (*)(SDL_Renderer*)>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    auto started = Clock::now();
    real(r);
    rasterSeconds += std::chrono::duration<double>(Clock::now() - started).count();
}
int SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    return timedSdl<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture", t, rect,
                                                                              pixels, pitch);
}
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    return timedSdl<SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface", r, s);
}
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 900;
    eng::Log::setEcho(false);
    auto folder = std::filesystem::temp_directory_path() / "brassfield-bench";
    std::filesystem::create_directories(folder);
    eng::PlayerPrefs::open(folder / "window-prefs.sqlite");
    eng::PlayerPrefs::deleteAll();
    std::vector<double> full, game;
    const char* driver = nullptr;
    {
        eng::Engine engine(eng::Engine::Options{7});
        std::string error;
        auto window = eng::Window::open({}, error);
        if (!window) {
            std::fprintf(stderr, "window_frame: %s\n", error.c_str());
            return 1;
        }
        driver = SDL_GetCurrentVideoDriver();
        bench::startMatch(engine, std::make_unique<eng::Box2DWorld>());
        eng::SdlRenderer renderer(window->renderer());
        engine.setRenderHook([&renderer] { renderer.draw(); });
        AutoplayBot bot;
        double now = 0;
        std::vector<eng::InputEvent> events;
        for (int i = 0; i < frames && !GlobalGameManager::gameIsFinished; ++i) {
            events.clear();
            window->pollEvents(events);
            now += 1.0 / 30.0;
            auto played = bot.eventsUntil(now);
            events.insert(events.end(), played.begin(), played.end());
            rasterSeconds = 0;
            auto started = Clock::now();
            engine.runFrame(1.0f / 30.0f, events);
            window->present();
            double frame = std::chrono::duration<double>(Clock::now() - started).count();
            if (i >= 30) { // the first second uploads the textures
                full.push_back(frame);
                game.push_back(frame - rasterSeconds);
            }
        }
        engine.setRenderHook({});
    }
    eng::PlayerPrefs::close();
    if (full.empty()) {
        std::fprintf(stderr, "window_frame: the match ended before anything was measured\n");
        return 1;
    }
    double meanGame = 0, meanFull = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        meanGame += game[i] / static_cast<double>(full.size());
        meanFull += full[i] / static_cast<double>(full.size());
    }
    std::printf("%zu frames of a match in a 1280x720 window (video driver %s)\n", full.size(),
                driver ? driver : "?");
    std::printf("                 median      mean\n");
    std::printf("game's own CPU %7.3f ms %7.3f ms   (target < 1 ms)\n", median(game) * 1e3, meanGame * 1e3);
    std::printf("full frame     %7.3f ms %7.3f ms\n", median(full) * 1e3, meanFull * 1e3);
    std::printf("game's share of the frame: %.2f\n", meanGame / meanFull);
    return 0;
}
