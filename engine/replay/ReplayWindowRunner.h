#pragma once

#include "engine/app/Window.h"

#include <functional>
#include <optional>
#include <string>

namespace eng {

class Engine;
class ReplayPlayer;

// Plays a recording in a window under the replay's controls. The recorded input alone drives the
// game; the window's own keys and presses go to the controls. The window stays open on the last
// frame once the recording is over, until it is closed or Escape is pressed.
class ReplayWindowRunner {
  public:
    struct Options {
        Window::Options window;
        std::optional<double> seconds; // close after this much real time
        std::string screenshot;        // written from the last frame drawn
    };
    // An error text when the window cannot be opened or the screenshot cannot be written.
    static std::optional<std::string> run(Engine& engine, ReplayPlayer& player, const Options& options);
};

} // namespace eng
