#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace eng {
class GameObject;
}

// The band under an item that says what a tap on it does.
enum class BuyBand {
    ForSale, // green: a tap buys it
    Upgrade, // blue: an owned team, a tap opens its upgrades
    Owned,   // no band, a tick beside the label: nothing left to do
    Locked,  // grey: not yet for sale
};

// What every item shop button shares: whether it is owned, its catalogue index and price, and the
// labels and looks that show them. The shop fills the fields; the button dresses itself on its
// first frame.
class ShopButton : public eng::Behaviour {
  public:
    int isInUse = 0; // 0 for sale, 1 owned; also the index into stateMat
    int itemIndex = 0;
    int itemPrice = 0;
    eng::GameObject* priceUI = nullptr;
    eng::GameObject* buyLabelUI = nullptr;
    eng::GameObject* coinIcon = nullptr;
    std::vector<eng::Material> stateMat;
    eng::GameObject* face = nullptr; // what wears stateMat; the button itself when unset
    eng::GameObject* buyBand = nullptr;
    std::vector<eng::Vec4> bandColours;   // by BuyBand; Owned shows no band
    eng::GameObject* ownedTick = nullptr; // hidden until the item is owned

    void start() override;
    void showBand(BuyBand look);

  protected:
    // Hides the price and its coin (an owned or free entry shows neither).
    void hidePrice();
};

namespace shoptext {
void set(eng::GameObject* object, const std::string& text);
void show(eng::GameObject* object, bool shown);
} // namespace shoptext
