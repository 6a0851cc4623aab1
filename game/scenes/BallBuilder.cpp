#include "game/scenes/BallBuilder.h"

#include "game/scenes/PieceBuilder.h"
#include "game/scenes/SceneKit.h"

namespace scenes {

eng::GameObject* buildBall() {
    return buildPiece("Ball", "ball", {0, -0.81f, -0.7f}, 0.8f, scenekit::rgb(255, 255, 255), 0.5f, 0.6f,
                      0.8f);
}

} // namespace scenes
