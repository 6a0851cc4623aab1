#include "game/shop/FormationItemProperties.h"

#include "engine/scene/GameObject.h"
#include "game/pitch/FormationManager.h"

#include <cstddef>

namespace {

// The half of the pitch a formation stands in: x from its own goal line to halfway, y across.
constexpr float kOwnGoalX = -16, kPitchHalfWidth = 7;

} // namespace

void FormationItemProperties::start() {
    ShopButton::start();
    const int formation = itemIndex - 100;
    shoptext::set(formationUI, FormationManager::getFormationString(formation));
    // seen from behind its own goal: the goal at the bottom, the player's left (+y) on the left
    for (std::size_t i = 0; i < pieceUI.size(); ++i) {
        const eng::Vec3 place = FormationManager::getPositionInFormation(formation, static_cast<int>(i));
        const float up = (place.x - kOwnGoalX) / -kOwnGoalX * 2 - 1;
        const float across = -place.y / kPitchHalfWidth;
        eng::Vec3 at = pitchCentre + eng::Vec3{across * pitchHalfSize.x, up * pitchHalfSize.y, -0.02f};
        pieceUI[i]->transform().setLocalPosition(at);
    }
}
