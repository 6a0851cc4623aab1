/*
 * Lays out the card shop in one pass and hands the parts that change to the CardMoneyController.
 * The tables and loops share two index rules: pack runs 0 to 2 over the packs, and kind runs 0 to
 * 2 over power, time and aim. The balances and the envelope both use tokenCount, so a kind looks
 * the same in each place. Texts that show numbers are created as "0" or empty, and their pointers
 * go into the controller's fields for later updates.
 */
#include "game/scenes/ShopCardBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/progression/CardMoneyController.h"
#include "game/progression/CardPackOpening.h"
#include "game/scenes/CardPackArt.h"
#include "game/scenes/ScreenKit.h"
#include "game/shop/BuyCards.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

// A token balance: the token's colour and its count.
GameObject* tokenCount(const std::string& name, int kind, Vec3 at, float size, const char* key,
                       const std::string& shown, GameObject* parent = nullptr) {
    // The position given is the left end of the number; the icon and its caption are set to the
    // left of it and scale with the size. At size 0.8 the icon is 0.88 to the left and the caption
    // 0.84 below that. With a parent, the positions are relative to it.
    scenekit::disc(name + "-Icon", at + Vec3{-size * 1.1f, 0, 0}, size * 1.1f, tokenColour(kind), parent);
    screenkit::label(name + "-Kind", at + Vec3{-size * 1.1f, -size * 1.05f, 0}, size * 0.55f, shown, key,
                     rgb(170, 180, 196), TextAnchor::MiddleCenter, parent);
    // Just the number is returned, since the icon and caption stay as they are.
    return scenekit::text(name, at, size, palette::text, "0", TextAnchor::MiddleLeft, parent);
}

// These tables are read side by side with the same index, the language key in one and the English
// text in the other, so entries must be added or moved in both.
const char* const kPackNames[3] = {"LANG_CARD_PACK1", "LANG_CARD_PACK2", "LANG_CARD_PACK3"};
const char* const kPackShown[3] = {"Buy common card pack", "Buy rare card pack", "Buy Epic card pack"};
const char* const kPackDescriptions[3] = {"LANG_CARD_PACK1_DESC", "LANG_CARD_PACK2_DESC",
                                          "LANG_CARD_PACK3_DESC"};
// The amounts are part of the text and are not calculated, so a pack with different contents needs
// new wording here and under its language key.
const char* const kPackDescribed[3] = {"Contains 15 skill token", "Contains 50 skill token",
                                       "Contains 500 skill token"};
const char* const kTokenKeys[3] = {"LANG_POWER", "LANG_TIME", "LANG_AIM"};
const char* const kTokenShown[3] = {"Power", "Time", "Aim"};

} // namespace

void buildShopCardScene() {
    screenkit::screenBasics();
    screenkit::title("ShopCardTitle", {0, 8.5f, 0}, 1.2f, "Buy cards", "LANG_BUY_CARDS");

    auto* controllerObject = scenekit::object("CardMoneyController", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* shop = controllerObject->addComponent<CardMoneyController>();
    // the store's card packs: it delivers a purchase here, and the screen counts the tokens up
    scenekit::object("BuyCards", "Untagged", {0, 0, 0})->addComponent<BuyCards>();

    // The same top row as in shopHeader, but built here at height 8.5 instead of 8.6, so a change
    // made there does not reach this screen.
    screenkit::button({.name = "Btn-Back",
                       .position = {-14.6f, 8.5f, -0.2f},
                       .size = {4, 1.3f, 1},
                       .colour = palette::stop,
                       .label = "Back",
                       .labelKey = "LANG_BTN_BACK"});
    scenekit::disc("CoinIcon", {11.4f, 8.5f, -0.1f}, 1.1f, palette::title);
    scenekit::disc("CoinIcon-Inner", {11.4f, 8.5f, -0.11f}, 0.75f, rgb(230, 170, 40));
    shop->playerMoney =
        scenekit::text("PlayerMoney", {12.3f, 8.5f, -0.1f}, 0.9f, palette::text, "0", TextAnchor::MiddleLeft);

    // Addresses of the controller's fields in the order of kind, so that one loop fills all three.
    // The numbers start at x = -5.2, 0.8 and 6.8.
    GameObject** balances[3] = {&shop->powerTokenUI, &shop->timeTokenUI, &shop->aimTokenUI};
    for (int kind = 0; kind < 3; ++kind) {
        *balances[kind] = tokenCount(eng::cat("TokenBalance-", kTokenShown[kind]), kind,
                                     {-5.2f + 6.0f * static_cast<float>(kind), 6.75f, -0.1f}, 0.8f,
                                     kTokenKeys[kind], kTokenShown[kind]);
    }

    for (int pack = 0; pack < 3; ++pack) {
        // The columns stand at -11.5, 0 and 11.5. Each card is 10 wide, which leaves a gap of 1.5
        // between them.
        const float x = -11.5f + 11.5f * static_cast<float>(pack);
        screenkit::card(eng::cat("PackCard-", pack), {x, -0.9f, 0.5f}, {10, 12.4f, 1});
        shop->cardPackImage[static_cast<size_t>(pack)] =
            cardPackPicture(eng::cat("CardPackImage-", pack), pack, {x, 1.6f, -0.3f}, {3.4f, 4.6f, 1});
        auto* opening = shop->cardPackImage[static_cast<size_t>(pack)]->addComponent<CardPackOpening>();
        // The opening sits on the pack's picture from the start but is switched off, so that it
        // does not run as soon as the screen appears.
        opening->setEnabled(false);
        screenkit::label(eng::cat("PackName-", pack), {x, -1.7f, 0}, 0.5f, kPackShown[pack], kPackNames[pack],
                         palette::title);
        screenkit::label(eng::cat("PackContents-", pack), {x, -2.6f, 0}, 0.42f, kPackDescribed[pack],
                         kPackDescriptions[pack], palette::text);
        // Starts empty, near the upper right corner of the picture and slightly in front of it.
        shop->cardAmountLabel[static_cast<size_t>(pack)] =
            scenekit::text(eng::cat("PackAmount-", pack), {x + 1.3f, 3.6f, -0.4f}, 0.5f, palette::text, "",
                           TextAnchor::MiddleLeft);
        // Button names count from 1 (cardPack_1 to cardPack_3) while the arrays count from 0, so
        // code that goes from a name to an array must subtract one. The label is left empty
        // because the coin and price take its place.
        auto* buy = screenkit::button({.name = eng::cat("cardPack_", pack + 1),
                                       .position = {x, -5.3f, -0.3f},
                                       .size = {6.4f, 1.7f, 1},
                                       .colour = palette::go,
                                       .label = ""});
        // The button's scale of 6.4 by 1.7 would stretch the coin into an oval. The corrected
        // scale makes it round: 0.5 / 6.4 * 1.7 * 6.4 = 0.85 wide and 0.5 * 1.7 = 0.85 high.
        scenekit::disc(eng::cat("cardPack_", pack + 1, "-Coin"), {-0.28f, 0, -0.02f}, 0.5f, palette::title,
                       buy)
            ->transform()
            .setLocalScale({0.5f / 6.4f * 1.7f, 0.5f, 1});
        auto* price = scenekit::text(eng::cat("cardPack_", pack + 1, "-Price"), {-0.12f, 0, -0.02f}, 0.5f,
                                     palette::text, "0", TextAnchor::MiddleLeft, buy);
        // Cancels the button's scale so that the letters keep their shape; the character size is
        // then set in scene units. The position is still in the button's own units: -0.12 is 0.77
        // left of the middle.
        price->transform().setLocalScale({1 / 6.4f, 1 / 1.7f, 1});
        price->getComponent<eng::TextMesh>()->characterSize = 0.9f;
        price->getComponent<eng::TextMesh>()->bold = true;
        shop->cardPriceLabel[static_cast<size_t>(pack)] = price;
    }

    // the envelope: what the opened pack held
    auto* envelope = scenekit::object("CardEnvelopPanel", "Untagged", {0, 0, -2});
    shop->CardEnvelopPanel = envelope;
    // A dark sheet much larger than the card and just behind it. With the panel at z = -2 it
    // covers the shop, so the card stands out.
    scenekit::quad("CardEnvelop-Dim", {0, 0, 0.05f}, {40, 24, 1}, rgb(0, 0, 0, 0.7f), envelope);
    screenkit::card("CardEnvelop", {0, 0, 0}, {16, 10, 1}, envelope);
    screenkit::title("CardEnvelop-Title", {0, 3.6f, -0.05f}, 1.0f, "Card Contents", "LANG_CARD_CONTENT",
                     envelope);
    // The same pattern as the balances, placed relative to the panel. The icons land at -5.1, -0.1
    // and 4.9, so the group looks centred although the numbers start at -4, 1 and 6.
    GameObject** contents[3] = {&shop->Envelop_PowerTokenUI, &shop->Envelop_TimeTokenUI,
                                &shop->Envelop_AimTokenUI};
    for (int kind = 0; kind < 3; ++kind) {
        *contents[kind] = tokenCount(eng::cat("CardEnvelop-", kTokenShown[kind]), kind,
                                     {-4.0f + 5.0f * static_cast<float>(kind), 0.6f, -0.05f}, 1.0f,
                                     kTokenKeys[kind], kTokenShown[kind], envelope);
    }
    screenkit::button({.name = "DoneButton",
                       .position = {0, -3.2f, -0.1f},
                       .size = {5, 1.5f, 1},
                       .colour = palette::go,
                       .label = "Done",
                       .labelKey = "LANG_GAME_BTN_DONE"},
                      envelope);

    // The sounds are assigned last, well after the component was added, so it cannot count on them
    // while it is being constructed.
    shop->coinsCheckout = eng::AudioClip::load("coin");
    shop->tokensAddSfx = eng::AudioClip::load("xp_rise");
    shop->notEnoughCoin = eng::AudioClip::load("refusal");
    shop->tapSfx = eng::AudioClip::load("tap");
}

} // namespace scenes
