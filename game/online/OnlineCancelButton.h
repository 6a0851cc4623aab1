#pragma once

#include "engine/routine/Routine.h"
#include "game/shell/TapScreen.h"

// The matchmaking screen's cancel button: leaves the room service and goes back to the set-up screen.
class OnlineCancelButton : public TapScreen {
  public:
    OnlineCancelButton() : TapScreen(tapstyles::OnlineCancelButton) {}
    void awake() override;

  private:
    eng::Routine cancel();
};
