/*
 * Maps SDL mouse, touch and key events to at most one engine event each, and yields nothing for
 * the rest. The only state is which finger numbers are in use: a flag for the mouse and a map from
 * SDL's touch ids. Press, move and release must all pass through the same translator, since a
 * release is matched to its press by that state.
 */
#include "engine/app/SdlEventTranslator.h"

#include <SDL2/SDL_touch.h>

namespace eng {
namespace {

// Pixel rows run from 0 to height - 1, hence the extra 1: in a window 720 high, row 0 becomes 719
// and row 719 becomes 0.
Vec2 fromWindow(int x, int y, Vec2 windowSize) {
    return {static_cast<float>(x), windowSize.y - 1 - static_cast<float>(y)};
}

// SDL gives touches as fractions from 0 to 1 of the window. Scaling by size - 1 lands them in the
// same range as mouse pixels: x = 1 in a width of 1280 gives 1279.
Vec2 fromTouch(float x, float y, Vec2 windowSize) {
    return {x * (windowSize.x - 1), (1 - y) * (windowSize.y - 1)};
}

InputEvent pointer(InputEvent::Type type, int finger, Vec2 position) {
    InputEvent event{type};
    event.finger = finger;
    event.position = position;
    return event;
}

} // namespace

// The back key of mobile devices acts as Escape. Unlisted keys are reported as Other instead of
// being dropped.
Key SdlEventTranslator::keyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_p: return Key::P;
    case SDLK_r: return Key::R;
    case SDLK_w: return Key::W;
    case SDLK_l: return Key::L;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_F11: return Key::F11;
    case SDLK_1: return Key::Digit1;
    case SDLK_2: return Key::Digit2;
    case SDLK_3: return Key::Digit3;
    case SDLK_4: return Key::Digit4;
    case SDLK_RIGHT: return Key::Right;
    default: return Key::Other;
    }
}

bool SdlEventTranslator::fingerTaken(int finger) const {
    if (finger == 0 && mouseHeld_) {
        return true;
    }
    for (const auto& [id, taken] : touches_) {
        if (taken == finger) {
            return true;
        }
    }
    return false;
}

// Finds the lowest free number: with 0 and 2 in use it returns 1. It reserves nothing; the caller
// must store the number.
int SdlEventTranslator::claimFinger() {
    int finger = 0;
    while (fingerTaken(finger)) {
        ++finger;
    }
    return finger;
}

std::optional<InputEvent> SdlEventTranslator::translate(const SDL_Event& event, Vec2 windowSize) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            fingerTaken(0)) {
            return std::nullopt;
        }
        mouseHeld_ = true;
        return pointer(InputEvent::Type::PointerDown, 0,
                       fromWindow(event.button.x, event.button.y, windowSize));
    case SDL_MOUSEBUTTONUP:
        // A release counts only if its press was accepted, so a press refused while a touch held
        // finger 0 leaves no stray release.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
            !mouseHeld_) {
            return std::nullopt;
        }
        mouseHeld_ = false;
        return pointer(InputEvent::Type::PointerUp, 0,
                       fromWindow(event.button.x, event.button.y, windowSize));
    case SDL_MOUSEMOTION:
        // While a touch holds finger 0 the mouse must not move it.
        if (event.motion.which == SDL_TOUCH_MOUSEID || (fingerTaken(0) && !mouseHeld_)) {
            return std::nullopt;
        }
        return pointer(InputEvent::Type::PointerMove, 0,
                       fromWindow(event.motion.x, event.motion.y, windowSize));
    case SDL_FINGERDOWN: {
        if (touches_.contains(event.tfinger.fingerId)) {
            return std::nullopt;
        }
        // Claimed before the map entry exists, because a fresh entry holds 0 and would make finger
        // 0 look taken.
        int finger = claimFinger();
        touches_[event.tfinger.fingerId] = finger;
        return pointer(InputEvent::Type::PointerDown, finger,
                       fromTouch(event.tfinger.x, event.tfinger.y, windowSize));
    }
    case SDL_FINGERMOTION: {
        auto found = touches_.find(event.tfinger.fingerId);
        if (found == touches_.end()) {
            return std::nullopt;
        }
        return pointer(InputEvent::Type::PointerMove, found->second,
                       fromTouch(event.tfinger.x, event.tfinger.y, windowSize));
    }
    case SDL_FINGERUP: {
        auto found = touches_.find(event.tfinger.fingerId);
        if (found == touches_.end()) {
            return std::nullopt;
        }
        // Copied out first, as erase invalidates the iterator. The number is then free for the
        // next touch.
        int finger = found->second;
        touches_.erase(found);
        return pointer(InputEvent::Type::PointerUp, finger,
                       fromTouch(event.tfinger.x, event.tfinger.y, windowSize));
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key makes SDL repeat its key-down; only the first is passed on.
        if (event.key.repeat) {
            return std::nullopt;
        }
        InputEvent key{event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp};
        key.key = keyOf(event.key.keysym.sym);
        return key;
    }
    default: return std::nullopt;
    }
}

} // namespace eng
