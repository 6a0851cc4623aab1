/*
 * Builds a sliding strip of buttons from a catalogue and sells its items for stored coins.
 * Dragging takes two steps: lateUpdate measures the pointer's movement, and screenUpdate applies
 * it to the strip and holds the strip within its ends. A purchase spends the coins, stores the
 * item's ownership key, then counts the balance down and reloads the scene, so that screenStart
 * rebuilds the strip from what was stored.
 */
#include "game/shop/ItemShop.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/CloudSave.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shell/LanguageManager.h"
#include "game/shop/ShopButton.h"

#include <cmath>

using eng::PlayerPrefs;

ItemShop::ItemShop(const TapStyle& style, const ShopCatalogue& catalogue)
    : TapScreen(style), catalogue_(catalogue) {}

void ItemShop::awake() {
    // the shop refuses a short balance in silence: no sound, no press
    onButton("buyButton", TapButton{.action = [this] { buyTapped(); }, .animate = false});
    onButton("Btn-Back", TapButton{.sound = tapSfx, .delay = 1, .action = [] {
                                       eng::SceneManager::loadScene("Shop-c#");
                                   }});
    buttonAnimationSpeed = 9;
    coinCountRate = 0.95f;
    coinText = playerMoney ? playerMoney->getComponent<eng::TextMesh>() : nullptr;
}

// Finds a button by the name screenStart gave it, so both must build the name alike.
eng::GameObject* ItemShop::button(int id) const {
    return eng::GameObject::find(eng::cat(catalogue_.buttonName, id));
}

void ItemShop::screenStart() {
    pm = nm = 0;
    canSlide = true;
    shopButtonHolder = eng::GameObject::findWithTag("shopButtonHolder");
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    if (coinText) {
        coinText->text = eng::cat(availableMoney);
    }
    if (!shopButtonHolder || !buyButtonPrefab) {
        eng::Log::error("Item shop without its button strip or button template");
        return;
    }
    for (int id = 0; id < catalogue_.size; ++id) {
        eng::GameObject* made = eng::Prefabs::instantiate(
            buyButtonPrefab, {static_cast<float>(startingX) + buttonSpacing * static_cast<float>(id), -4, -1},
            eng::Quat::angleAxis(180, {0, 1, 0}));
        made->setName(eng::cat(catalogue_.buttonName, id));
        auto* item = made->getComponent<ShopButton>();
        if (item) {
            item->isInUse = 0;
            // buyTapped takes the base off again to get the catalogue id: with a base of 100, id 3
            // is kept as 103.
            item->itemIndex = id + catalogue_.indexBase;
            item->itemPrice = catalogue_.price(id);
            shoptext::set(item->buyLabelUI, LanguageManager::Translate("LANG_BUY"));
            dress(*item, id);
            // Checked after dress, so ownership has the last word on the price and the look.
            if (PlayerPrefs::getInt(catalogue_.shopKey(id)) == 1 || catalogue_.ownedFromStart(id)) {
                item->isInUse = 1;
                item->itemPrice = 0;
                markOwned(*made, *item);
            }
        }
        made->transform().setParent(&shopButtonHolder->transform(), true);
    }
    afterBuild();
}

void ItemShop::markPurchased(eng::GameObject& button, ShopButton& item) {
    shoptext::set(item.buyLabelUI, LanguageManager::Translate("LANG_PURCHASED"));
    item.showBand(BuyBand::Owned);
    if (auto* collider = button.getComponent<eng::Collider>()) {
        collider->enabled = false;
    }
}

float ItemShop::stripX() const {
    return shopButtonHolder ? shopButtonHolder->transform().position().x : 0;
}

void ItemShop::screenUpdate() {
    if (eng::Input::getMouseButtonDown(0)) {
        // a new press starts from rest; the last drag's movement would jerk the strip
        mouseDelta = {};
    }
    if (shopButtonHolder) {
        if (eng::Input::getMouseButton(0) && canSlide) {
            touchDeltaPosition = mouseDelta.x;
            const eng::Vec3 p = shopButtonHolder->transform().position();
            shopButtonHolder->transform().setPosition(
                {p.x + touchDeltaPosition * scrollSpeedModifier * eng::Time::deltaTime(), p.y, p.z});
        }
        // Past either end the strip goes back to the limit in x, and to 0 in y and z.
        if (stripX() >= 0) {
            shopButtonHolder->transform().setPosition({0, 0, 0});
        }
        if (stripX() <= leftLimit()) {
            shopButtonHolder->transform().setPosition({leftLimit(), 0, 0});
        }
    }
    if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::SceneManager::loadScene("Shop-c#");
    }
}

void ItemShop::lateUpdate() {
    const eng::Vec3 pointer = eng::Input::mousePosition();
    if (eng::Input::getMouseButtonDown(0)) {
        mouseLastPos = pointer;
        pressedAt_ = pointer;
        dragged_ = false;
    } else if (eng::Input::getMouseButton(0)) {
        mouseDelta = pointer - mouseLastPos;
        mouseLastPos = pointer;
        // Measured from where the press began, not from frame to frame, so a slow drag counts too;
        // once set, the flag stays even if the pointer comes back.
        if (std::abs(pointer.x - pressedAt_.x) > dragSlop) {
            dragged_ = true;
        }
    } else if (!eng::Input::getMouseButtonUp(0)) {
        // The release frame is left out, so the flag can still tell a drag from a tap while the
        // release is handled.
        dragged_ = false;
    }
}

// The screen's balance is tested before spend, which takes the coins as part of the test, so a
// short one never gets that far. With 500 coins and a price of 200, the count runs from 500 to
// 300.
void ItemShop::buyTapped() {
    eng::GameObject* tapped = tappedObject();
    auto* item = tapped ? tapped->getComponent<ShopButton>() : nullptr;
    const int price = item ? item->itemPrice : 0;
    // The stored balance decides: another screen may have spent since this one read it.
    if (!item || availableMoney < price || !StoredCounter::spend(prefkeys::PlayerMoney, price)) {
        setCanTap(true);
        return;
    }
    startRoutine(animateButton(tapped));
    // Both ends of the count come from the balance on screen, so they must be set before
    // availableMoney is read afresh.
    pm = availableMoney;
    nm = availableMoney - price;
    availableMoney = StoredCounter::read(prefkeys::PlayerMoney);
    saveName = catalogue_.shopKey(item->itemIndex - catalogue_.indexBase);
    // This 1 is what screenStart looks for after the reload to show the item as owned; it is
    // stored before the backup and the upload begin.
    PlayerPrefs::setInt(saveName, 1);
    PlayerPrefs::backup();
    CloudSave::saveProfile();
    playSfx(coinsCheckout);
    startRoutine(countAndReload());
}

eng::Routine ItemShop::countAndReload() {
    // the count and its pause end before the tap's own 1.5 s reload would, so this one reloads
    co_await animateCoin(pm, nm);
    co_await eng::waitSeconds(0.25f);
    eng::SceneManager::reloadActiveScene();
}
