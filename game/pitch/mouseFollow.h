#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Camera;
}

// Keeps the finger marker (tagged "mouseHelperBegin") under the pointer, on the plane of the units.
class mouseFollow : public eng::Behaviour {
  public:
    eng::Camera* cam = nullptr;
    float zOffset = -0.5f;
    eng::Vec3 tmpPosition{}; // the last point found under the pointer

    void start() override;
    void update() override;
};
