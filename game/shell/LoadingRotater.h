#pragma once

#include "engine/scene/Behaviour.h"

// Turns a UI element (a loading wheel) about its own z axis.
class LoadingRotater : public eng::Behaviour {
  public:
    float speed = 0.5f; // degrees a second
    bool clockwise = false;

    void update() override;
};
