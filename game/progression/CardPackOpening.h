#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// The opening of a card pack on its picture: switched on, it shakes the pack, lifts it and lets it
// flare out over about 1.5 s, then puts it back as it was and switches itself off.
class CardPackOpening : public eng::Behaviour {
  public:
    static constexpr float duration = 1.5f;

    void awake() override;
    void onEnable() override;
    void update() override;

  private:
    eng::Vec3 restPosition_{};
    eng::Vec3 restScale_{};
    float elapsed_ = 0;
};
