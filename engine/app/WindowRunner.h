#pragma once

#include "engine/app/Window.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Engine;

// Runs the engine in a window: one engine frame per window frame with the real frame time and the
// window's input, drawn by SdlRenderer and paced by the target frame rate.
class WindowRunner {
  public:
    struct Options {
        Window::Options window;
        std::optional<double> seconds; // stop after this much real time
        std::string screenshot;        // written from the last frame when `seconds` ends the run
        // Input added to the window's own each frame (a script, a bot), by real seconds since the start.
        std::function<std::vector<InputEvent>(double)> extraInput;
    };

    // Returns when the window is closed, the engine asks to quit or the time is up; an error text when
    // the window cannot be opened or the screenshot cannot be written.
    static std::optional<std::string> run(Engine& engine, const Options& options);

    // What a windowed run starts with: its window and where its screenshot goes ("" for none).
    struct Start {
        std::unique_ptr<Window> window;
        std::string screenshotPath;
    };
    // None, with the reason in error, when the screenshot cannot be placed or the window opened.
    static std::optional<Start> start(const Window::Options& window, const std::string& screenshot,
                                      std::string& error);
};

} // namespace eng
