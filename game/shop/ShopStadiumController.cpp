/*
 * Supplies the stadium catalogue and, once the strip is built, settles the stadiums that have no
 * price. For those the player's level decides between open and locked, while priced and owned
 * stadiums keep what ItemShop gave them.
 */
#include "game/shop/ShopStadiumController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/StadiumManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/XpManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shop/StadiumItemProperties.h"

namespace {

// In a stadium's settings x is 1 when it is owned from the start, y is the price and z the level
// it needs. Stadium 2 gets itemIndex 102; StadiumItemProperties::start subtracts the same 100 as a
// literal, so the two must change together.
const ShopCatalogue kStadiums{
    .scene = "ShopStadium-c#",
    .buttonName = "BuyStadiumButton-",
    .size = StadiumManager::stadiums,
    .indexBase = 100,
    .price = [](int id) { return static_cast<int>(StadiumManager::getStadiumSettings(id).y); },
    .ownedFromStart = [](int id) { return StadiumManager::getStadiumSettings(id).x == 1; },
    .shopKey = prefkeys::shopStadium,
};

constexpr eng::Vec4 kOpenByLevel{0, 0.5f, 0, 1};

} // namespace

// The default reads the settings; a replacement takes effect only if it is set before afterBuild
// runs.
ShopStadiumController::ShopStadiumController()
    : ItemShop(tapstyles::ShopStadiumController, kStadiums),
      requiredLevel([](int id) { return static_cast<int>(StadiumManager::getStadiumSettings(id).z); }) {}

void ShopStadiumController::dress(ShopButton& button, int id) {
    if (auto* stadium = dynamic_cast<StadiumItemProperties*>(&button);
        stadium && static_cast<size_t>(id) < availableStadiums.size()) {
        stadium->stadiumMat = availableStadiums[static_cast<size_t>(id)];
    }
}

void ShopStadiumController::markOwned(eng::GameObject& button, ShopButton& item) {
    markPurchased(button, item);
}

void ShopStadiumController::afterBuild() {
    const int level = static_cast<int>(XpManager::getCurrentLevel().x);
    for (int id = 0; id < StadiumManager::stadiums; ++id) {
        eng::GameObject* made = button(id);
        auto* stadium = made ? made->getComponent<StadiumItemProperties>() : nullptr;
        // Leaves only stadiums that cost nothing and are not owned. StadiumItemProperties::start
        // hides the price by the same test, so a change to one belongs in both.
        if (!stadium || kStadiums.ownedFromStart(id) || stadium->itemPrice != 0 || stadium->isInUse != 0) {
            continue;
        }
        const int required = requiredLevel(id);
        const std::string requirement =
            eng::cat(LanguageManager::Translate("LANG_NEW_STADIUM_REQ_LEVEL"), required);
        shoptext::set(stadium->requiredLevelUI, requirement);
        shoptext::show(stadium->requiredLevelPlate, true);
        // Reaching the level exactly is enough: level 5 opens a stadium that requires 5.
        if (level >= required) {
            eng::Log::info("This item is open by having enough level...");
            if (auto* label = stadium->requiredLevelUI
                                  ? stadium->requiredLevelUI->getComponent<eng::Renderer>()
                                  : nullptr) {
                label->material.colour = kOpenByLevel;
            }
            shoptext::set(stadium->buyLabelUI, LanguageManager::Translate("LANG_UNLOCK_NEW_STADIUM"));
        } else {
            eng::Log::info("We dont have enough level for this item.");
            shoptext::set(stadium->buyLabelUI, LanguageManager::Translate("LANG_LOCKED_NEW_STADIUM"));
            stadium->showBand(BuyBand::Locked);
            // showBand changes only the look of the button; the collider has to go as well to keep
            // it from being tapped.
            if (auto* collider = made->getComponent<eng::Collider>()) {
                collider->enabled = false;
            }
        }
    }
}
