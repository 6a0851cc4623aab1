/*
 * Opens the SDL window with its renderer, feeds window events to the translator and shows finished
 * frames. Screen's size is refreshed on opening, on size events and after a full screen switch,
 * and pollEvents uses that size to convert positions. A partly opened window cleans up after
 * itself through the destructor.
 */
#include "engine/app/Window.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace eng {
namespace {

constexpr const char* kHeadlessHint = "; run with --headless to play without a window";

// A variable that is set but empty counts as not set.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

} // namespace

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    // An explicit SDL video driver (dummy, kmsdrm, ...) needs no desktop display.
    if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = cat("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)", kHeadlessHint);
        return nullptr;
    }
    if (options.width <= 0 || options.height <= 0) {
        error = cat("The window size must be positive, not ", options.width, "x", options.height);
        return nullptr;
    }
    // Touches arrive as touches; SDL's made-up mouse events for them would count twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Created before any SDL call so that each early return below runs the destructor, which
    // undoes just the steps that succeeded. The constructor is private, which rules out
    // make_unique.
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = cat("Cannot start the video system: ", SDL_GetError(), kHeadlessHint);
        return nullptr;
    }
    // Set only after a successful start, so the destructor's SDL_QuitSubSystem matches exactly one
    // init.
    window->videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        error = cat("Cannot open the window: ", SDL_GetError(), kHeadlessHint);
        return nullptr;
    }
    window->renderer_ = SDL_CreateRenderer(window->window_, -1, 0);
    if (!window->renderer_) {
        error = cat("Cannot create a renderer for the window: ", SDL_GetError(), kHeadlessHint);
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->renderer_, &info);
    // info starts zeroed, so a failed query leaves the name null and logs "?".
    Log::info(
        cat("Window ", options.width, "x", options.height, " drawn with ", info.name ? info.name : "?"));
    window->syncScreenSize();
    return window;
}

// Tears down in reverse order of creation, as the renderer belongs to the window and both need the
// video system.
Window::~Window() {
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Asks for the size in window units, not in the pixels of a high-density display, because mouse
// coordinates come in those units.
void Window::syncScreenSize() {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Screen::setSize(width, height);
}

bool Window::pollEvents(std::vector<InputEvent>& events) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // Polling goes on after a close request, so the queue is still drained and input
            // behind it is still collected.
            open = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            syncScreenSize();
            continue;
        }
        // The key press is not swallowed: it goes on to the translator and reaches the game as
        // Key::F11 too. Switching before the size is read below keeps later positions in step with
        // the new size.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            toggleFullscreen();
        }
        Vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        if (auto input = translator_.translate(event, size)) {
            events.push_back(*input);
        }
    }
    return open;
}

bool Window::fullscreen() const {
    // The desktop flag has several bits and shares one with SDL_WINDOW_FULLSCREEN, so a plain
    // non-zero test would not tell the two modes apart.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::toggleFullscreen() {
    if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::warning(cat("Cannot switch the full screen: ", SDL_GetError()));
    }
    // Does not wait for the size event, so the events left in the current poll already use the new
    // size.
    syncScreenSize();
}

void Window::present() {
    SDL_RenderPresent(renderer_);
}

} // namespace eng
