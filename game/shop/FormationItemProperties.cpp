/*
 * Labels a formation's button; the 100 must match the formation shop's indexBase.
 */
#include "game/shop/FormationItemProperties.h"

#include "game/pitch/FormationManager.h"

void FormationItemProperties::start() {
    ShopButton::start();
    shoptext::set(formationUI, FormationManager::getFormationString(itemIndex - 100));
}
