#pragma once

#include "engine/scene/Behaviour.h"

// Spins about z with the time since the start, turned 180 degrees about y within its parent (which
// turns it back to the camera).
class Rotator : public eng::Behaviour {
  public:
    int dir = 1;
    int speed = 40; // degrees a second

    void update() override;
};
