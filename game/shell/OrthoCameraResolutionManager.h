#pragma once

#include "game/shell/CameraFit.h"

// The fit for the screens' orthographic cameras: on a squared screen the camera shows more height
// (orthographic size 13.5), so the full width of the screen's layout stays in view. A perspective
// camera is left alone.
class OrthoCameraResolutionManager : public CameraFit<OrthoCameraResolutionManager> {
  public:
    static constexpr float squareOrthographicSize = 13.5f;

  private:
    void remember() override;
    void fit(bool squaredScreen) override;
    float normalOrthographicSize_ = 5;
};
