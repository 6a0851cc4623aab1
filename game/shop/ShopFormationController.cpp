/*
 * Sets the item shop up for formations. A formation's info gives its price in x and marks it as
 * owned from the start when y is 1. The index base of 100 is repeated in
 * FormationItemProperties::start(), which turns the index back into an id.
 */
#include "game/shop/ShopFormationController.h"

#include "game/pitch/FormationManager.h"
#include "game/progression/PrefKeys.h"
#include "game/shop/ShopButton.h"

namespace {

const ShopCatalogue kFormations{
    .scene = "ShopFormation-c#",
    .buttonName = "BuyFormationButton-",
    .size = FormationManager::formations,
    .indexBase = 100,
    .price = [](int id) { return static_cast<int>(FormationManager::getFormationInfo(id).x); },
    .ownedFromStart = [](int id) { return FormationManager::getFormationInfo(id).y == 1; },
    .shopKey = prefkeys::shopFormation,
};

} // namespace

ShopFormationController::ShopFormationController()
    : ItemShop(tapstyles::ShopFormationController, kFormations) {}

void ShopFormationController::markOwned(eng::GameObject& button, ShopButton& item) {
    markPurchased(button, item);
}
