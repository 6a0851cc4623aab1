#include "game/shop/StadiumItemProperties.h"

#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumManager.h"

void StadiumItemProperties::start() {
    if (auto* icon = stadiumIconUI ? stadiumIconUI->getComponent<eng::Renderer>() : nullptr) {
        icon->material = stadiumMat;
    }
    ShopButton::start();
    if (isInUse == 1) {
        shoptext::show(requiredLevelUI, false);
    }
    // a stadium opened by level alone is taken for nothing: no price to show
    const bool ownedFromStart = StadiumManager::getStadiumSettings(itemIndex - 100).x == 1;
    if (!ownedFromStart && itemPrice == 0 && isInUse == 0) {
        hidePrice();
    }
}
