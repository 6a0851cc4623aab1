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

std::optional<WindowRunner::Start> WindowRunner::start(const Window::Options& window,
                                                       const std::string& screenshot, std::string& error) {
    Start started;
    if (!screenshot.empty()) {
        started.screenshotPath = Screenshot::resolve(screenshot);
        if (started.screenshotPath.empty()) {
            error = cat("Cannot place the screenshot \"", screenshot, "\"");
            return std::nullopt;
        }
    }
    started.window = Window::open(window, error);
    if (!started.window) {
        return std::nullopt;
    }
    return started;
}

std::optional<std::string> WindowRunner::run(Engine& engine, const Options& options) {
    std::string error;
    auto started = start(options.window, options.screenshot, error);
    if (!started) {
        return error;
    }
    auto& window = started->window;
    const std::string& screenshotPath = started->screenshotPath;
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
        float delta = first ? 1.0f / static_cast<float>(std::max(1, Time::targetFrameRate()))
                            : std::chrono::duration<float>(now - last).count();
        first = false;
        last = now;
        bool lastFrame =
            options.seconds && std::chrono::duration<double>(now - start).count() >= *options.seconds;
        if (options.extraInput) {
            auto extra = options.extraInput(std::chrono::duration<double>(now - start).count());
            events.insert(events.end(), extra.begin(), extra.end());
        }
        engine.runFrame(delta, events);
        if (lastFrame && !screenshotPath.empty() && !renderer.saveScreenshot(screenshotPath)) {
            failure = cat("Cannot write the screenshot ", screenshotPath);
        }
        window->present();
        if (lastFrame || engine.quitRequested()) {
            break;
        }
        limiter.wait();
    }
    engine.setRenderHook(nullptr);
    return failure;
}

} // namespace eng
