#pragma once

#include "engine/scene/Behaviour.h"

// Turns slowly about its own up axis, 7 degrees a second, while `rotate` is set.
class RotateObject : public eng::Behaviour {
  public:
    static constexpr float degreesPerSecond = 7;
    bool rotate = true;

    void update() override;
};
