/*
 * Turns a shop button's fields into what the player sees: the look for its ownership, its price
 * text, its band and its tick. The shoptext helpers skip a null object, so a button may lack any
 * of these labels.
 */
#include "game/shop/ShopButton.h"

#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"

namespace shoptext {

void set(eng::GameObject* object, const std::string& text) {
    if (auto* mesh = object ? object->getComponent<eng::TextMesh>() : nullptr) {
        mesh->text = text;
    }
}

void show(eng::GameObject* object, bool shown) {
    if (!object) {
        return;
    }
    for (auto* renderer : object->getComponents<eng::Renderer>()) {
        renderer->enabled = shown;
    }
}

} // namespace shoptext

void ShopButton::start() {
    if (isInUse == 1) {
        hidePrice();
    }
    // A negative isInUse turns into a huge index here and is skipped like one past the end.
    if (static_cast<size_t>(isInUse) < stateMat.size()) {
        eng::GameObject& wearer = face ? *face : gameObject();
        if (auto* look = wearer.getComponent<eng::Renderer>()) {
            look->material = stateMat[static_cast<size_t>(isInUse)];
        }
    }
    shoptext::set(priceUI, eng::cat(itemPrice));
}

void ShopButton::showBand(BuyBand look) {
    const auto index = static_cast<std::size_t>(look);
    if (auto* band = buyBand ? buyBand->getComponent<eng::Renderer>() : nullptr) {
        band->enabled = look != BuyBand::Owned;
        // A look without a colour keeps the band's current one; Locked has index 3, so it needs
        // four entries.
        if (index < bandColours.size()) {
            band->material.colour = bandColours[index];
        }
    }
    shoptext::show(ownedTick, look == BuyBand::Owned);
}

void ShopButton::hidePrice() {
    shoptext::show(priceUI, false);
    shoptext::show(coinIcon, false);
}
