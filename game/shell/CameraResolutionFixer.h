#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

// Shrinks its object to 0.8 and lifts it 0.2 on squared screens (by CameraResolutionManager's
// ratio, which reads 0, so squared, before any manager has measured), and puts it back when the
// window becomes wide again.
class CameraResolutionFixer : public eng::Behaviour {
  public:
    eng::Vec3 normalScale{}, normalPosition{};

    void start() override;
    void update() override;

  private:
    void fit();
    bool fitted_ = false;
};
