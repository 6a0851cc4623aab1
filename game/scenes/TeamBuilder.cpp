#include "game/scenes/TeamBuilder.h"

#include "engine/core/Text.h"
#include "game/scenes/PieceBuilder.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"

using scenekit::rgb;

namespace scenes {

void buildTeams() {
    // Both human teams and the computer team stand ready; the mode switches off the ones it does not use.
    const eng::Vec4 side1 = rgb(40, 110, 220), side2 = rgb(220, 60, 60);
    constexpr float kMass = 2, kDrag = 1.2f, kBounce = 0.5f;
    for (int i = 1; i <= 5; ++i) {
        const float x = 3.0f * static_cast<float>(i);
        buildPiece(eng::cat("PlayerUnit-", i), "Player", {-x, pitch::centreY, pitch::unitDepth}, 1.6f, side1,
                   kMass, kDrag, kBounce);
        buildPiece(eng::cat("Player2Unit-", i), "Player_2", {x, pitch::centreY, pitch::unitDepth}, 1.6f,
                   side2, kMass, kDrag, kBounce);
    }
    for (int i = 0; i < 5; ++i) {
        const float x = 3.0f * static_cast<float>(i + 1);
        buildPiece(eng::cat("Opponent-Unit-", i), "Opponent", {x, pitch::centreY, pitch::unitDepth}, 1.6f,
                   side2, kMass, kDrag, kBounce);
    }
    scenekit::object("PlayerAI", "playerAI", {0, 0, 0});
    scenekit::object("OpponentAI", "opponentAI", {0, 0, 0});
}

} // namespace scenes
