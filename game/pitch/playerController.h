#pragma once

#include "engine/scene/Behaviour.h"

// Flick control of a human unit.
class playerController : public eng::Behaviour {
  public:
    // A human unit may be flicked now; the match controller sets it at every turn change.
    static inline bool canShoot = true;
};
