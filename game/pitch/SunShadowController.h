#pragma once

#include "engine/scene/Behaviour.h"

// On the sun: the "SunShadowBtn" switches the pieces' shadows off and on again.
class SunShadowController : public eng::Behaviour {
  public:
    bool canTap = true;
    int shadowState = 1;

    void update() override;

  private:
    eng::Routine toggle();
};
