#pragma once

#include "game/shell/TapScreen.h"

// On the sun: the "SunShadowBtn" switches the pieces' shadows off and on again.
class SunShadowController : public TapScreen {
  public:
    int shadowState = 1;

    SunShadowController() : TapScreen(tapstyles::SunShadowController) {}
    void awake() override;

  private:
    void toggle();
};
