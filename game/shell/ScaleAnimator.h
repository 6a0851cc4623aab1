#pragma once

#include "engine/scene/Behaviour.h"

// A spinning highlight: turns about its own z axis at 90 degrees a second, held at a fixed size.
class ScaleAnimator : public eng::Behaviour {
  public:
    static constexpr float degreesPerSecond = -90;

    void update() override;
};
