#pragma once

#include "game/pitch/UnitController.h"

// A computer unit (tag "Opponent"): shows its selection ring on the computer's turn, and otherwise
// slides, runs, kicks, looks at the ball and reacts to touches as every unit does, with the
// commentator's remarks on the computer's turn. The flick itself comes from OpponentAI.
class OpponentUnitController : public UnitController {
  public:
    bool canShowSelectionCircle = true;

    void awake() override;
    void update() override;
    void onCollisionEnter(const eng::Collision& collision) override;
};
