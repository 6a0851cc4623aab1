#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

// A steady beat: its object swells by `intensity` and settles back, again and again.
class HeartBeatAnimationEffect : public eng::Behaviour {
  public:
    float intensity = 1.2f;
    float animSpeed = 1;

    void start() override;
    void update() override;

  private:
    // One swell and settle, after a short pause; arms the next when it is back to its size.
    eng::Routine pulse();

    eng::Vec2 startScale_{}, endScale_{};
    bool armed_ = false;
};
