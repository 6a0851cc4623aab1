/*
 * Drives the engine from a window: each turn polls input, measures the real time since the last
 * turn, runs one engine frame, presents it and waits for the next one to fall due. The engine
 * draws through a render hook that is installed only for the length of the run.
 */
#include "engine/app/WindowRunner.h"

#include "engine/app/Engine.h"
#include "engine/app/FrameLimiter.h"
#include "engine/core/Text.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlRenderer.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace eng {

std::optional<std::string> WindowRunner::run(Engine& engine, const Options& options) {
    std::string screenshotPath;
    if (!options.screenshot.empty()) {
        // Resolved before the window opens, so a bad path fails at once rather than at the end of
        // a timed run.
        screenshotPath = Screenshot::resolve(options.screenshot);
        if (screenshotPath.empty()) {
            return cat("Cannot place the screenshot \"", options.screenshot, "\"");
        }
    }
    std::string error;
    auto window = Window::open(options.window, error);
    if (!window) {
        return error;
    }
    // Declared after the window and so destroyed before it, while the SDL renderer it uses still
    // exists.
    SdlRenderer renderer(window->renderer());
    engine.setRenderHook([&renderer] { renderer.draw(); });

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    FrameLimiter limiter;
    std::vector<InputEvent> events;
    std::optional<std::string> failure;
    bool first = true;
    while (true) {
        events.clear();
        if (!window->pollEvents(events)) {
            break;
        }
        Clock::time_point now = Clock::now();
        // The first frame has no predecessor to measure from, so it takes the target period, such
        // as 1/60 s at a rate of 60. The max avoids a division by zero; a rate of 0 or less gives
        // 1 s.
        float delta = first ? 1.0f / static_cast<float>(std::max(1, Time::targetFrameRate()))
                            : std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        // Decided before the frame runs, so the frame that crosses the limit is still drawn,
        // captured and shown.
        bool lastFrame =
            options.seconds && std::chrono::duration<double>(now - start).count() >= *options.seconds;
        if (options.extraInput) {
            auto extra = options.extraInput(std::chrono::duration<double>(now - start).count());
            events.insert(events.end(), extra.begin(), extra.end());
        }
        engine.runFrame(delta, events);
        // Must come before present(), after which SDL no longer guarantees the contents of the
        // back buffer.
        if (lastFrame && !screenshotPath.empty() && !renderer.saveScreenshot(screenshotPath)) {
            failure = cat("Cannot write the screenshot ", screenshotPath);
        }
        window->present();
        if (lastFrame || engine.quitRequested()) {
            break;
        }
        limiter.wait();
    }
    // The hook refers to the local renderer, which is gone after the return.
    engine.setRenderHook(nullptr);
    return failure;
}

} // namespace eng
