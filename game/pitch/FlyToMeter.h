#pragma once

#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
}

// Flies its object towards a meter (a coin to the coin counter, say), closing a fixed share of the
// remaining distance each frame, and removes the object 2 s after its first frame.
class FlyToMeter : public eng::Behaviour {
  public:
    eng::GameObject* meter = nullptr;

    void start() override;
    void update() override;

  private:
    eng::Routine removeLater();
};
