#pragma once

#include "engine/app/SdlEventTranslator.h"
#include "engine/input/Input.h"

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <vector>

namespace eng {

// The game's resizable SDL window and its renderer. Keeps Screen's size equal to the window's;
// F11 switches between a window and the full screen.
class Window {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        std::string title = "Brassfield";
        bool fullscreen = false;
    };

    // nullptr and a message naming --headless in `error` when there is no display to open it on.
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Appends the input that arrived since the last call; false once the window was closed.
    bool pollEvents(std::vector<InputEvent>& events);
    void toggleFullscreen();
    bool fullscreen() const;
    void present();

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* handle() const { return window_; }

  private:
    Window() = default;
    void syncScreenSize();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    SdlEventTranslator translator_;
};

} // namespace eng
