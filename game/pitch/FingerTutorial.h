#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
}

// A finger that keeps showing a new player how to flick: it drags back along a dotted line, again
// and again, until the first touch of the match puts the whole tutorial away.
class FingerTutorial : public eng::Behaviour {
  public:
    eng::Vec3 fingerStartPos;
    eng::Vec3 fingerEndPos;
    bool animateFlag = false;
    eng::GameObject* dotline = nullptr;

    void start() override;
    void update() override;

  private:
    eng::Routine appear();
    eng::Routine stroke();
    void showStroke(bool visible);
    eng::Transform& group();
};
