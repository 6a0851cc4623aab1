#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Prefabs.h"
#include "game/shell/TapScreen.h"

#include <memory>
#include <string>

namespace eng {
class GameObject;
}

class ShopButton;

// What sets one item shop apart: its scene, its catalogue and where a purchase is stored.
struct ShopCatalogue {
    const char* scene;
    const char* buttonName; // + id
    int size;
    int indexBase; // itemIndex = id + indexBase
    int (*price)(int id);
    bool (*ownedFromStart)(int id);
    std::string (*shopKey)(int id);
};

// An item shop: one buy button per catalogue entry on a strip the player drags sideways, owned
// entries marked, the others sold for coins. A purchase stores the coins and the entry's shop key
// before its count and the reload, so leaving mid-animation loses nothing.
class ItemShop : public TapScreen {
  public:
    eng::Prefabs::Factory buyButtonPrefab; // a button tagged "buyButton" with its ShopButton
    int startingX = -11;
    eng::GameObject* shopButtonHolder = nullptr;
    bool canSlide = true;
    float touchDeltaPosition = 0;
    float scrollSpeedModifier = 1.75f;
    std::shared_ptr<eng::AudioClip> tapSfx, coinsCheckout;
    eng::GameObject* playerMoney = nullptr;
    int availableMoney = 0;
    static inline int pm = 0;
    static inline int nm = 0;
    eng::Vec3 mouseDelta{};
    eng::Vec3 mouseLastPos{};
    std::string saveName;

    static constexpr float buttonSpacing = 7;
    // A press that travels further than this (pixels) before it lifts is a drag, not a tap.
    static constexpr float dragSlop = 12;

    void awake() override;
    void lateUpdate() override;

    const ShopCatalogue& catalogue() const { return catalogue_; }
    // The strip's x stays within [leftLimit(), 0].
    float leftLimit() const { return 28 - buttonSpacing * static_cast<float>(catalogue_.size); }

  protected:
    ItemShop(const TapStyle& style, const ShopCatalogue& catalogue);

    // Per shop: the button's picture, and what owning an entry changes on its button.
    virtual void dress(ShopButton& button, int id) = 0;
    virtual void markOwned(eng::GameObject& button, ShopButton& item) = 0;
    // After the ownership of every button is known.
    virtual void afterBuild() {}
    eng::GameObject* button(int id) const;
    // An owned formation or stadium: labelled as in use and no longer tappable.
    static void markPurchased(eng::GameObject& button, ShopButton& item);

    void screenStart() override;
    void screenUpdate() override;
    bool tapsReadable() const override { return !dragged_; }

  private:
    void buyTapped();
    eng::Routine countAndReload();
    float stripX() const;

    ShopCatalogue catalogue_;
    eng::Vec3 pressedAt_{};
    bool dragged_ = false;
};
