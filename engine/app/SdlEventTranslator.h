#pragma once

#include "engine/input/Input.h"

#include <SDL2/SDL_events.h>

#include <map>
#include <optional>

namespace eng {

// Turns SDL events into the engine's input events. The left mouse button is finger 0; a touch takes
// finger 0 when it is free (so the first touch drives the pointer hooks, as the mouse does) and the
// lowest free finger from 1 otherwise. Mouse events that SDL makes up from touches are dropped, as
// the touches themselves arrive. Positions are flipped so the origin is at the bottom-left.
class SdlEventTranslator {
  public:
    // windowSize: the window in the units of its mouse coordinates.
    std::optional<InputEvent> translate(const SDL_Event& event, Vec2 windowSize);

    static Key keyOf(SDL_Keycode key);

  private:
    int claimFinger();
    bool fingerTaken(int finger) const;

    bool mouseHeld_ = false;
    std::map<SDL_FingerID, int> touches_;
};

} // namespace eng
