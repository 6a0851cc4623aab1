/*
 * Fills a league's card once at the start, then resizes it every frame by its distance from the
 * world's x = 0 and lets it take taps only close to that line.
 */
#include "game/progression/LeagueItemProperties.h"

#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneReferences.h"

#include <cmath>

namespace {

void setMaterial(eng::GameObject* object, const std::vector<eng::Material>& materials, int index) {
    auto* renderer = object ? object->getComponent<eng::Renderer>() : nullptr;
    // An index outside the list leaves the object's present material alone.
    if (renderer && index >= 0 && index < static_cast<int>(materials.size())) {
        renderer->material = materials[static_cast<size_t>(index)];
    }
}

} // namespace

eng::Vec3 LeagueItemProperties::scaleAt(float distance, eng::Vec3 starting, eng::Vec3 target) {
    // With the default sizes, a distance of 10 gives 9 * 0.8 = 7.2 wide; at 20 the result, 5.4, is
    // below 6.5, so the starting scale is used. Only x is compared.
    const eng::Vec3 scale = target * (1 - distance / 50);
    if (scale.x > target.x) {
        return target;
    }
    if (scale.x < starting.x) {
        return starting;
    }
    return scale;
}

void LeagueItemProperties::start() {
    setMaterial(leagueBgGo, leagueBgMat, leagueID);
    setMaterial(leagueLogoGo, leagueLogoMat, leagueID);
    setText(prizeUI, eng::cat(leaguePrize));
    setText(entryFeeUI, eng::cat(leagueEntryfee));
    setText(ruleTextUI, leagueRuleText);
    setText(CardRewardUiDyn, eng::cat("(x", cardRewardAmount, ")"));
    setMaterial(CardRewardUiIcon, availableCards, cardRewardType);
    collider_ = gameObject().getComponent<eng::Collider>();
}

void LeagueItemProperties::update() {
    distanceToCenter = std::abs(transform().position().x);
    transform().setLocalScale(scaleAt(distanceToCenter, startingScale, targetScale));
    if (collider_) {
        collider_->enabled = distanceToCenter < 1;
    }
}
