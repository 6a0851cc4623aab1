#pragma once

#include "game/shell/CameraFit.h"

// Fits a camera to squared screens, which would cut the sides of the view off: a perspective camera
// widens its field of view to 70 degrees. (An orthographic camera always draws on the whole screen.)
class CameraResolutionManager : public CameraFit<CameraResolutionManager> {
  public:
    static constexpr float squareFieldOfView = 70;

    void awake() override;

  private:
    void remember() override;
    void fit(bool squaredScreen) override;
    float normalFieldOfView_ = 60;
};
