#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Prefabs.h"

#include <vector>

// Now and then a match is played in weather: one effect of the list, at its own place.
class WeatherEffectManager : public eng::Behaviour {
  public:
    std::vector<eng::Prefabs::Factory> availableEffects;
    int effectId = 0;
    eng::Vec3 effectPosition;
    eng::Quat effectRotation;

    void start() override;

    // Where effect `id` stands: position, and rotation as Euler angles in degrees.
    static eng::Vec3 positionOf(int id);
    static eng::Vec3 rotationOf(int id);
};
