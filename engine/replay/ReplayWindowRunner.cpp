/*
 * Plays a recording through the engine in a window, drawing once per loop pass. Each pass polls
 * the window, gives its events and the real time since the last pass to the controls, plays the
 * recorded frames they release, draws with their overlay on top and sleeps until the next draw.
 * The loop ends when the window closes, on Escape, at the time limit or when the game asks to
 * quit.
 */
#include "engine/replay/ReplayWindowRunner.h"

#include "engine/app/Engine.h"
#include "engine/app/WindowRunner.h"
#include "engine/core/Text.h"
#include "engine/render/SdlRenderer.h"
#include "engine/replay/ReplayControls.h"
#include "engine/replay/ReplayPlayer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {
namespace {

// At 4x on a slow machine the playback would otherwise fall ever further behind.
constexpr int kMostFramesADraw = 16;
constexpr int kDisplayRate = 60;

Vec2 windowSize(const Window& window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window.handle(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Size in the renderer's pixels, which on a high-density display can exceed the window's own size,
// so the controls are given both.
Vec2 outputSize(const Window& window) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(window.renderer(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool escapePressed(const std::vector<InputEvent>& events) {
    return std::any_of(events.begin(), events.end(), [](const InputEvent& e) {
        return e.type == InputEvent::Type::KeyDown && e.key == Key::Escape;
    });
}

} // namespace

std::optional<std::string> ReplayWindowRunner::run(Engine& engine, ReplayPlayer& player,
                                                   const Options& options) {
    std::string error;
    auto started = WindowRunner::start(options.window, options.screenshot, error);
    if (!started) {
        return error;
    }
    auto& window = started->window;
    const std::string& screenshotPath = started->screenshotPath;
    SdlRenderer renderer(window->renderer());
    ReplayControls controls;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    std::vector<InputEvent> events;
    std::optional<std::string> failure;
    // the window draws at its own rate, not the game's: the game's clock is the recording's
    const auto drawEvery =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kDisplayRate));
    Clock::time_point nextDraw = start;
    while (true) {
        events.clear();
        if (!window->pollEvents(events) || escapePressed(events)) {
            break;
        }
        // the game sees the recorded screen whatever the window's size; the picture is stretched
        Screen::setSize(player.screen().width, player.screen().height);
        controls.handle(events, outputSize(*window), windowSize(*window));
        const Clock::time_point now = Clock::now();
        controls.advance(std::chrono::duration<double>(now - last).count());
        last = now;
        int played = 0;
        // No frame, one or several can fall due in a pass: at 4x, frames of 1/60 s need about four
        // per draw.
        while (!player.finished() && controls.takeFrame(player.nextFrameSeconds())) {
            player.playFrame(engine);
            if (++played == kMostFramesADraw) {
                controls.catchUp();
                break;
            }
        }
        renderer.setOverlay(
            controls.overlay(outputSize(*window), player.framesPlayed(), player.frameCount()));
        renderer.draw();
        // The time was taken before any frame was played, so a limit of 0 still draws once before
        // closing.
        const bool lastFrame =
            options.seconds && std::chrono::duration<double>(now - start).count() >= *options.seconds;
        // Saved before present, since SDL does not promise the back buffer's contents afterwards.
        if (lastFrame && !screenshotPath.empty() && !renderer.saveScreenshot(screenshotPath)) {
            failure = cat("Cannot write the screenshot ", screenshotPath);
        }
        window->present();
        if (lastFrame || engine.quitRequested()) {
            break;
        }
        // Deadlines keep a steady step of about 16.7 ms but never trail the clock by more than one
        // step. If the last deadline was 0 and the clock reads 100 ms, the next is 83.3, not 16.7,
        // so a stall is not followed by a long burst of draws.
        nextDraw = std::max(nextDraw + drawEvery, Clock::now() - drawEvery);
        std::this_thread::sleep_until(nextDraw);
    }
    return failure;
}

} // namespace eng
