/*
 * Lays out the coin shop: a header with the balance, three pack cards side by side and the
 * controller objects that serve them. One table describes the packs, and a single loop turns each
 * row into a card with its optional badge, coin pile, amount and price button. Amounts come from
 * BuyCoins and prices from the store settings, both looked up by product id, so neither is
 * repeated in the table. Within a card a smaller z is nearer the viewer, which keeps text in front
 * of its backing.
 */
#include "game/scenes/BuyCoinPackBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ShopBuilder.h"
#include "game/shell/ServiceSettings.h"
#include "game/shop/BuyCoins.h"
#include "game/shop/CoinMoneyController.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

// A pile of gold coins, more for the bigger packs, seen edge on and stacked.
void coinPile(const std::string& name, int columns, int height, Vec3 at, GameObject* parent) {
    for (int c = 0; c < columns; ++c) {
        // Centres the columns on the pile's origin: four stand at -2.85, -0.95, 0.95 and 2.85, a
        // single one at 0.
        const float x = (static_cast<float>(c) - static_cast<float>(columns - 1) / 2) * 1.9f;
        // Odd columns are one coin lower for an uneven outline: four columns of height 5 give 5,
        // 4, 5 and 4 coins.
        const int rows = height - (c % 2);
        for (int r = 0; r < rows; ++r) {
            // Each coin sits 0.48 higher and 0.01 nearer than the one below, so it covers that
            // coin's upper part.
            const Vec3 p = at + Vec3{x, static_cast<float>(r) * 0.48f, -0.01f * static_cast<float>(r + 1)};
            auto* rim = scenekit::disc(eng::cat(name, "-", c, "-", r), p, 1.8f, rgb(196, 140, 30), parent);
            rim->transform().setLocalScale({1.8f, 0.63f, 1});
            // The face lies 0.005 in front of its own rim, half the step between coins, so the
            // next coin's rim still covers it. Both discs are flattened afterwards into ellipses
            // to look tilted.
            auto* face = scenekit::disc(eng::cat(name, "-", c, "-", r, "-Face"), p + Vec3{0, 0.09f, -0.005f},
                                        1.5f, palette::title, parent);
            face->transform().setLocalScale({1.5f, 0.45f, 1});
        }
    }
}

} // namespace

void buildBuyCoinPackScene() {
    auto* money = shopHeader("Buy Coin Packs", "LANG_COINPACK", "Untagged");
    screenkit::label("BuyCoinPackTagline", {0, 7.2f, 0}, 0.5f,
                     "More coins for teams, stadiums, formations and card packs", "LANG_COINPACK_TAGLINE");
    auto* controllerObject = scenekit::object("CoinMoneyController", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* screen = controllerObject->addComponent<CoinMoneyController>();
    // The controller gets the very balance text that the header made.
    screen->playerMoney = money;
    scenekit::object("BuyCoins", "Untagged", {0, 0, 0})->addComponent<BuyCoins>();

    // One row per pack, from left to right. A null badge means that the card has none, as with the
    // first pack.
    const struct {
        const char* product;
        const char *name, *nameKey;
        int columns, height;
        const char *badge, *badgeKey;
    } packs[] = {
        {BuyCoins::PRODUCT_COINS1, "Handful", "LANG_COINPACK_NAME_1", 1, 3, nullptr, nullptr},
        {BuyCoins::PRODUCT_COINS2, "Purse", "LANG_COINPACK_NAME_2", 2, 4, "Popular", "LANG_COINPACK_POPULAR"},
        {BuyCoins::PRODUCT_COINS3, "Treasure", "LANG_COINPACK_NAME_3", 4, 5, "Best value",
         "LANG_COINPACK_BEST"}};
    for (int pack = 0; pack < 3; ++pack) {
        const auto& p = packs[pack];
        // Card centres at -11.5, 0 and 11.5; with cards 10 wide, 1.5 stays free between
        // neighbours.
        const float x = -11.5f + 11.5f * static_cast<float>(pack);
        auto* card = scenekit::object(eng::cat("CoinPackCard-", pack), "Untagged", {x, -0.6f, 0});
        screenkit::card(eng::cat("CoinPackFrame-", pack), {0, 0, 0.5f}, {10, 12.6f, 1}, card);
        if (p.badge) {
            scenekit::quad(eng::cat("CoinPackBadge-", pack), {0, 5.7f, -0.05f}, {4.4f, 0.9f, 1},
                           palette::stop, card);
            screenkit::label(eng::cat("CoinPackBadgeText-", pack), {0, 5.7f, -0.1f}, 0.42f, p.badge,
                             p.badgeKey, palette::text, TextAnchor::MiddleCenter, card)
                ->getComponent<eng::TextMesh>()
                ->bold = true;
        }
        screenkit::label(eng::cat("CoinPackName-", pack), {0, 4.5f, -0.05f}, 0.6f, p.name, p.nameKey,
                         palette::title, TextAnchor::MiddleCenter, card);
        coinPile(eng::cat("CoinPile-", pack), p.columns, p.height, {0, -0.2f, -0.1f}, card);
        auto* amount =
            scenekit::text(eng::cat("CoinPackAmount-", pack), {0, -1.9f, -0.05f}, 1.1f, palette::text,
                           eng::cat(BuyCoins::coinsOf(p.product)), TextAnchor::MiddleCenter, card);
        amount->getComponent<eng::TextMesh>()->bold = true;
        screenkit::label(eng::cat("CoinPackUnit-", pack), {0, -3.0f, -0.05f}, 0.5f, "coins",
                         "LANG_COINPACK_COINS", rgb(170, 180, 196), TextAnchor::MiddleCenter, card);
        const auto listing = ServiceSettings::storeProduct(p.product);
        // Button names count from 1 (coinPack_1 to coinPack_3), while the card's other objects
        // count from 0. Without a listed price the button reads "Buy".
        screenkit::button({.name = eng::cat("coinPack_", pack + 1),
                           .position = {0, -4.8f, -0.3f},
                           .size = {6.4f, 1.7f, 1},
                           .colour = palette::go,
                           .label = listing.price.empty() ? "Buy" : listing.price},
                          card);
    }
    screenkit::label("BuyCoinPackNote", {0, -8.9f, 0}, 0.4f,
                     "Purchases are confirmed in your store account before anything is charged",
                     "LANG_COINPACK_NOTE", rgb(170, 180, 196));

    screen->coinsCheckout = eng::AudioClip::load("coin");
    screen->tapSfx = eng::AudioClip::load("tap");
}

} // namespace scenes
