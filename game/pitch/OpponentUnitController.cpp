#include "game/pitch/OpponentUnitController.h"

#include "game/match/GlobalGameManager.h"
#include "game/pitch/OpponentAI.h"

using G = GlobalGameManager;

void OpponentUnitController::awake() {
    findUnitParts();
    canShowSelectionCircle = true;
    adoptFigureAnimator();
}

void OpponentUnitController::update() {
    showSelectionCircle(G::opponentsTurn && canShowSelectionCircle && !G::goalHappened &&
                        OpponentAI::showSelectionCircle);
    updateFigure(true);
}

// The kick animation is not started by a touch of the ball here, only by running at it.
void OpponentUnitController::onCollisionEnter(const eng::Collision& collision) {
    react(collision, G::opponentsTurn, false);
}
