#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

// Blinks its object's material: white fading out and back in, about 1.08 s a blink, over and over.
class AlphaAnimator : public eng::Behaviour {
  public:
    static constexpr float rate = 1.85f;
    bool canAnimate = true;

    void update() override;

  private:
    eng::Routine blink();
};
