#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// The menu character's idle: it breathes and turns a little from side to side about its own up axis,
// around the pose it was given.
class MenuFigurePose : public eng::Behaviour {
  public:
    struct Motion {
        float swayDegrees = 7; // how far it turns either way
        float swayPeriod = 5;  // seconds for one turn there and back
        float breath = 0.012f; // share of its height it rises and falls by
        float breathPeriod = 2.4f;
    };
    Motion motion;

    void start() override;
    void update() override;

  private:
    eng::Quat rest_{};
    eng::Vec3 restScale_{1, 1, 1};
    float time_ = 0;
};
