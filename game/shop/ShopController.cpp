/*
 * Gives ItemShop the team catalogue and adds a second kind of tap. An owned team's button is
 * retagged, so its tap runs upgradeTapped, which passes the team's id to the upgrade screen
 * through PlayerPrefs.
 */
#include "game/shop/ShopController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shop/ShopItemProperties.h"

namespace {

// Team 3, for example, gets itemIndex 1003 and the button name BuyButton-3.
const ShopCatalogue kTeams{
    .scene = "ShopTeam-c#",
    .buttonName = "BuyButton-",
    .size = TeamsManager::teams,
    .indexBase = 1000,
    .price = TeamsManager::getTeamPrice,
    .ownedFromStart = [](int id) { return TeamsManager::getTeamSettings(id).w == 1; },
    .shopKey = prefkeys::shopTeam,
};

} // namespace

ShopController::ShopController() : ItemShop(tapstyles::ShopController, kTeams) {}

void ShopController::awake() {
    ItemShop::awake();
    onButton("UpgradeButton", TapButton{.action = [this] { upgradeTapped(); }, .animate = false});
}

void ShopController::dress(ShopButton& button, int id) {
    if (auto* team = dynamic_cast<ShopItemProperties*>(&button);
        team && static_cast<size_t>(id) < availableFlags.size()) {
        team->flagMat = availableFlags[static_cast<size_t>(id)];
    }
}

void ShopController::markOwned(eng::GameObject& button, ShopButton& item) {
    shoptext::set(item.buyLabelUI, LanguageManager::Translate("LANG_UPGRADE"));
    item.showBand(BuyBand::Upgrade);
    button.setTag("UpgradeButton");
}

void ShopController::upgradeTapped() {
    eng::GameObject* tapped = tappedObject();
    auto* item = tapped ? tapped->getComponent<ShopButton>() : nullptr;
    if (!item) {
        // No scene load follows on this path, so the screen has to accept taps again.
        setCanTap(true);
        return;
    }
    // Takes the catalogue's offset off again: itemIndex 1003 is stored as team id 3.
    eng::PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, item->itemIndex - catalogue().indexBase);
    startRoutine(animateButton(tapped));
    playSfx(coinsCheckout);
    // The closure is gone when this statement ends, but the routine resumes a second later. It
    // captures nothing; a capture used after the wait would dangle.
    startRoutine([]() -> eng::Routine {
        co_await eng::waitSeconds(1);
        eng::PlayerPrefs::setString(prefkeys::PreviousLevelName, eng::SceneManager::activeSceneName());
        eng::SceneManager::loadScene("TeamUpgrade");
    }());
}
