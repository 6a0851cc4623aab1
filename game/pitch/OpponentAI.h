#pragma once

#include "engine/scene/Behaviour.h"

// The computer side of a match against the computer.
class OpponentAI : public eng::Behaviour {
  public:
    // The computer may start its flick this turn; set by the match controller at every turn change.
    static inline bool opponentCanShoot = false;
    // The selection rings of the computer units may show.
    static inline bool showSelectionCircle = false;
};
