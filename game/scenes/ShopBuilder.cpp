/*
 * Assembles the shop hub and the three item shops from scene objects. Every scene starts with
 * shopHeader, which sets up the screen and returns the balance text for the controller to hold.
 * The item shops then go through itemShop for the strip's holder, the controller and its sounds.
 * Each one finally gives its controller a function that makes one button, plus a picture list
 * where the items need pictures. Those button functions share itemButton and store pointers to the
 * parts in the item component, so that the parts can be filled in later.
 */
#include "game/scenes/ShopBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/CardPackArt.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/scenes/ShopHubArt.h"
#include "game/shop/FormationItemProperties.h"
#include "game/shop/ShopController.h"
#include "game/shop/ShopFormationController.h"
#include "game/shop/ShopItemProperties.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopStadiumController.h"
#include "game/shop/StadiumItemProperties.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

// The collider, edge, face and bands are all derived from these two, so a change here resizes the
// whole button together. The parts placed by plain numbers, such as flags and levels, do not
// follow.
constexpr float kButtonWidth = 6.2f, kButtonHeight = 12.5f;
// The strip runs at y = -4; a button's content rises above it so the strip fills the screen.
constexpr float kLift = 4.6f;

} // namespace

// The returned balance reads "0" until something writes to it; the scene builders here hand it to
// their controller as playerMoney. The hub passes "Untagged" as the tag of the back button, the
// item shops pass "Btn-Back".
GameObject* shopHeader(const std::string& title, const char* titleKey, const std::string& backTag) {
    screenkit::screenBasics();
    screenkit::title("ShopTitle", {0, 8.6f, 0}, 1.2f, title, titleKey);
    screenkit::button({.name = "Btn-Back",
                       .position = {-14.6f, 8.6f, -0.2f},
                       .size = {4, 1.3f, 1},
                       .colour = palette::stop,
                       .label = "Back",
                       .labelKey = "LANG_BTN_BACK",
                       .tag = backTag});
    // The coin is two discs, the smaller and darker one 0.01 nearer to the camera so that it lies
    // on top and leaves a bright ring.
    scenekit::disc("CoinIcon", {11.4f, 8.6f, -0.1f}, 1.1f, palette::title);
    scenekit::disc("CoinIcon-Inner", {11.4f, 8.6f, -0.11f}, 0.75f, rgb(230, 170, 40));
    return scenekit::text("PlayerMoney", {12.3f, 8.6f, -0.1f}, 0.9f, palette::text, "0",
                          TextAnchor::MiddleLeft);
}

namespace {

// Two materials that differ in colour alone: index 0 is the panel colour, the same as a new face
// has, and index 1 a dark green that is very slightly see-through.
std::vector<eng::Material> stateLooks() {
    std::vector<eng::Material> looks(2);
    looks[0].colour = palette::panel;
    looks[1].colour = rgb(22, 58, 40, 0.96f);
    return looks;
}

// The parts every item button shares. The root is what the strip turns and the ray hits; the
// content is turned back to face the camera.
template <typename Item> GameObject* itemButton(Item*& item, GameObject*& content) {
    // Both arguments are outputs: whatever they hold on entry is replaced. Item can be any
    // component with the fields filled in below (face, stateMat, buyBand, bandColours, ownedTick,
    // buyLabelUI, coinIcon, priceUI); a missing one stops the build.
    auto* root = scenekit::object("buyButton", "buyButton", {0, 0, 0});
    root->addComponent<eng::BoxCollider>()->size = {kButtonWidth, kButtonHeight, 1};
    item = root->addComponent<Item>();
    // Visible parts belong under the content and not the root, or they would miss both the lift
    // and the half turn. With the strip at y = -4, a button 12.5 high is centred at 0.6 and spans
    // -5.65 to 6.85.
    content = scenekit::object("buyButton-Content", "Untagged", {0, kLift, 0}, root);
    content->transform().setLocalRotation(eng::Quat::angleAxis(180, {0, 1, 0}));
    // The box hangs on the root, which is not lifted, so its centre has to repeat the lift.
    // Without this the area that reacts to a tap would sit 4.6 below the picture.
    root->getComponent<eng::BoxCollider>()->center = {0, kLift, 0};
    // The layers in the content are ordered by z, smaller values in front: edge 0.03, face 0.02,
    // buy band 0.01, text 0, tick -0.01. The edge is 0.2 larger than the face, which leaves a
    // border of 0.1 on each side.
    scenekit::quad("buyButton-Edge", {0, 0, 0.03f}, {kButtonWidth + 0.2f, kButtonHeight + 0.2f, 1},
                   palette::edge, content);
    item->face = scenekit::quad("buyButton-Face", {0, 0, 0.02f}, {kButtonWidth, kButtonHeight, 1},
                                palette::panel, content);
    item->stateMat = stateLooks();
    // The lower rows are measured up from here. The bottom is at -6.25, so the buy band is centred
    // at -5.15 and covers -5.9 to -4.4, and the coin and price stand at -3.45, clear above it.
    const float bottom = -kButtonHeight / 2;
    item->buyBand = scenekit::quad("buyButton-BuyBand", {0, bottom + 1.1f, 0.01f},
                                   {kButtonWidth - 0.5f, 1.5f, 1}, palette::go, content);
    item->bandColours = {palette::go, palette::neutral, palette::go, palette::muted};
    // The tick shares its row with the buy label, to the left of the middle, and starts hidden.
    GameObject* tick = scenekit::quad("buyButton-OwnedTick", {-1.9f, bottom + 1.1f, -0.01f}, {0.9f, 0.9f, 1},
                                      rgb(255, 255, 255), content);
    tick->getComponent<eng::MeshRenderer>()->material.texture = iconart::tick();
    shoptext::show(tick, false);
    item->ownedTick = tick;
    item->buyLabelUI = scenekit::text("buyButton-BuyLabel", {0, bottom + 1.1f, 0}, 0.6f, palette::text, "",
                                      TextAnchor::MiddleCenter, content);
    // The extra word template is required: item has a type that depends on the template parameter,
    // and without it the compiler would read the < as a comparison.
    item->buyLabelUI->template getComponent<eng::TextMesh>()->bold = true;
    item->coinIcon =
        scenekit::disc("buyButton-Coin", {-1.2f, bottom + 2.8f, 0}, 0.8f, palette::title, content);
    item->priceUI = scenekit::text("buyButton-Price", {-0.6f, bottom + 2.8f, 0}, 0.75f, palette::title, "0",
                                   TextAnchor::MiddleLeft, content);
    return root;
}

GameObject* teamButton() {
    ShopItemProperties* item = nullptr;
    GameObject* content = nullptr;
    GameObject* root = itemButton(item, content);
    item->flagUI = scenekit::quad("buyButton-Flag", {0, 3.5f, 0}, {4.5f, 3, 1}, palette::text, content);
    const char* names[3] = {"Power", "Time", "Aim"};
    const char* keys[3] = {"LANG_POWER", "LANG_TIME", "LANG_AIM"};
    const eng::Vec4 colours[3] = {rgb(240, 90, 70), rgb(80, 190, 255), rgb(120, 220, 110)};
    // Addresses of the three fields, so that one loop can create each text and store it in its own
    // field. Names, keys, colours and addresses must keep the same order, or a level would appear
    // beside the wrong word.
    GameObject** values[3] = {&item->powerUI, &item->timeUI, &item->aimUI};
    for (int k = 0; k < 3; ++k) {
        // The rows stand at 0.9, -0.35 and -1.6, below the flag, whose lower edge is at 2.
        const float y = 0.9f - 1.25f * static_cast<float>(k);
        scenekit::disc(eng::cat("buyButton-", names[k], "Dot"), {-2.2f, y, 0}, 0.45f, colours[k], content);
        screenkit::label(eng::cat("buyButton-", names[k]), {-1.7f, y, 0}, 0.5f, names[k], keys[k],
                         palette::text, TextAnchor::MiddleLeft, content);
        *values[k] = scenekit::text(eng::cat("buyButton-", names[k], "Level"), {2.3f, y, 0}, 0.6f, colours[k],
                                    "0", TextAnchor::MiddleRight, content);
    }
    return root;
}

GameObject* formationButton() {
    FormationItemProperties* item = nullptr;
    GameObject* content = nullptr;
    GameObject* root = itemButton(item, content);
    // half a pitch, its goal at the bottom, with the five pieces standing in the formation
    constexpr Vec3 kPitch{0, 2.6f, 0.01f};
    // The pitch spans y from -0.1 to 5.3. The markings are worked out from this size: the line is
    // centred 0.04 below the top edge and is 0.08 thick, so it ends flush, and the goal box of
    // height 1 stands exactly on the bottom edge.
    constexpr eng::Vec2 kPitchSize{4.8f, 5.4f};
    scenekit::quad("buyButton-Pitch", kPitch, {kPitchSize.x, kPitchSize.y, 1}, rgb(34, 110, 60), content);
    scenekit::quad("buyButton-PitchLine", {0, kPitch.y + kPitchSize.y / 2 - 0.04f, 0},
                   {kPitchSize.x, 0.08f, 1}, rgb(220, 240, 220, 0.7f), content);
    scenekit::quad("buyButton-GoalBox", {0, kPitch.y - kPitchSize.y / 2 + 0.5f, 0}, {2, 1, 1},
                   rgb(220, 240, 220, 0.25f), content);
    // The five pieces are created on top of each other at the middle of the pitch and have to be
    // moved to show a formation. Index 0 has a colour of its own, so the order of this list
    // carries meaning.
    for (int i = 0; i < 5; ++i) {
        item->pieceUI.push_back(scenekit::disc(eng::cat("buyButton-Piece-", i), kPitch, 0.75f,
                                               i == 0 ? palette::text : palette::title, content));
    }
    item->pitchCentre = kPitch;
    // The margin of 0.5 keeps pieces off the edges: 4.8 / 2 - 0.5 = 1.9 sideways and 5.4 / 2 - 0.5
    // = 2.2 up and down from the centre.
    item->pitchHalfSize = {kPitchSize.x / 2 - 0.5f, kPitchSize.y / 2 - 0.5f};
    item->formationUI = scenekit::text("buyButton-Formation", {0, -1.1f, -0.01f}, 1, palette::text, "",
                                       TextAnchor::MiddleCenter, content);
    item->formationUI->getComponent<eng::TextMesh>()->bold = true;
    return root;
}

GameObject* stadiumButton() {
    StadiumItemProperties* item = nullptr;
    GameObject* content = nullptr;
    GameObject* root = itemButton(item, content);
    item->stadiumIconUI =
        scenekit::quad("buyButton-Stadium", {0, 2.8f, 0}, {5.4f, 3.3f, 1}, palette::text, content);
    // dark red for a level not yet reached; the shop turns it green once the level is there
    item->requiredLevelUI = scenekit::text("buyButton-RequiredLevel", {0, -0.4f, 0}, 0.5f, rgb(150, 28, 24),
                                           "", TextAnchor::MiddleCenter, content);
    item->requiredLevelUI->getComponent<eng::TextMesh>()->bold = true;
    // The light plate lies at z 0.005, between the face and the text, so that the dark text can be
    // read on it. It starts hidden while the text is empty, otherwise a bare bar would show.
    item->requiredLevelPlate = scenekit::quad("buyButton-RequiredLevelPlate", {0, -0.4f, 0.005f},
                                              {kButtonWidth - 0.9f, 0.85f, 1}, rgb(232, 242, 226), content);
    shoptext::show(item->requiredLevelPlate, false);
    return root;
}

// What the three item shops share: header, strip and controller object.
template <typename Shop> Shop* itemShop(const char* objectName, const std::string& title, const char* key) {
    // Shop can be any component with playerMoney, tapSfx and coinsCheckout.
    GameObject* money = shopHeader(title, key, "Btn-Back");
    // The holder starts empty; no button is made while the scene is being built.
    scenekit::object("ShopButtonHolder", "shopButtonHolder", {0, 0, 0});
    auto* controllerObject = scenekit::object(objectName, "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    // The fields are set after the component has been added, and the caller sets buyButtonPrefab
    // later still. The component therefore cannot use them in its constructor.
    auto* shop = controllerObject->addComponent<Shop>();
    shop->playerMoney = money;
    shop->tapSfx = eng::AudioClip::load("tap");
    shop->coinsCheckout = eng::AudioClip::load("coin");
    screenkit::label("ShopHint", {0, -9.3f, 0}, 0.45f, "Drag the strip to see more", "LANG_SHOP_HINT",
                     rgb(150, 162, 180));
    return shop;
}

} // namespace

void buildShopScene() {
    GameObject* money = shopHeader("Shop", "LANG_SHOP", "Untagged");
    auto* controllerObject = scenekit::object("ShopManager", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* hub = controllerObject->addComponent<ShopManager>();
    hub->playerMoney = money;
    hub->tapSfx = eng::AudioClip::load("tap");
    struct Tile {
        const char* name;
        const char* shown;
        const char* key;
        eng::Vec4 colour;
    };
    const Tile tiles[4] = {{"shopItem_1", "Buy new Formations", "LANG_BUY_FORMATION", rgb(34, 110, 60)},
                           {"shopItem_2", "Buy & Updrade Teams", "LANG_BUY_NEW_TEAM", palette::neutral},
                           {"shopItem_3", "Buy new Stadiums", "LANG_BUY_NEW_STADIUM", rgb(120, 70, 160)},
                           {"shopItem_4", "Buy cards", "LANG_BUY_CARDS", rgb(190, 120, 30)}};
    // Three pictures for four tiles: the last tile gets its fan of packs instead, so the loop must
    // not index this with 3.
    const std::shared_ptr<eng::Texture> pictures[3] = {shophubart::formations(), shophubart::teams(),
                                                       shophubart::stadiums()};
    constexpr Vec3 kTileSize{6.6f, 11.2f, 1};
    for (int i = 0; i < 4; ++i) {
        // The columns stand at -12.3, -4.1, 4.1 and 12.3, symmetric about the middle.
        const float x = -12.3f + 8.2f * static_cast<float>(i);
        // The card is 0.8 larger than the tile both ways and lies behind it, which leaves a frame
        // of 0.4 all round.
        screenkit::card(eng::cat("ShopTile-", i + 1), {x, -0.5f, 0.5f}, {7.4f, 12, 1});
        // The caption is looked up right after this by the tile's name plus "-Label", so the two
        // must match what the button creates.
        auto* tile = screenkit::button({.name = tiles[i].name,
                                        .position = {x, -0.5f, -0.1f},
                                        .size = kTileSize,
                                        .colour = tiles[i].colour,
                                        .label = tiles[i].shown,
                                        .labelKey = tiles[i].key});
        // the picture fills the upper part; the caption moves under it (both in the tile's own units)
        tile->transform()
            .find(eng::cat(tiles[i].name, "-Label").c_str())
            ->setLocalPosition({0, -0.36f, -0.01f});
        const std::string picture = eng::cat(tiles[i].name, "-Picture");
        if (i < 3) {
            // A child is scaled by its tile, so the wanted size is divided by the tile's: 5.4 /
            // 6.6 = 0.82 and 5.9 / 11.2 = 0.53. The result, 5.4 by 5.9, is close to the 100 by 110
            // shape of the pictures.
            auto* art = scenekit::quad(picture, {0, 0.1f, -0.01f},
                                       {5.4f / kTileSize.x, 5.9f / kTileSize.y, 1}, rgb(255, 255, 255), tile);
            art->getComponent<eng::MeshRenderer>()->material.texture = pictures[i];
        } else {
            // the three packs, fanned out
            auto* fan = scenekit::object(picture, "Untagged", {0, 0.1f, -0.01f}, tile);
            // The inverse scale cancels the tile's stretch, so the packs below can be placed and
            // turned in plain scene units without being skewed.
            fan->transform().setLocalScale({1 / kTileSize.x, 1 / kTileSize.y, 1});
            for (int pack = 0; pack < 3; ++pack) {
                // Runs -1, 0, 1. The outer packs sit 1.5 to the side, 0.3 lower and turned 12
                // degrees in opposite directions, and each pack is 0.05 in front of the one
                // before, which settles the overlap.
                const float offset = static_cast<float>(pack - 1);
                auto* card = cardPackPicture(
                    eng::cat(picture, "-", pack), pack,
                    {offset * 1.5f, -std::abs(offset) * 0.3f, -0.05f * static_cast<float>(pack)},
                    {2.6f, 3.8f, 1}, fan);
                card->transform().setLocalRotation(eng::Quat::angleAxis(-offset * 12, {0, 0, 1}));
            }
        }
    }
}

void buildShopTeamScene() {
    auto* shop = itemShop<ShopController>("ShopController", "Buy & Upgrade", "LANG_TEAM_LABEL");
    shop->buyButtonPrefab = teamButton;
    // The list is ordered by team id, so an id can be used directly as the index.
    shop->availableFlags = screenpictures::flagPictures();
}

void buildShopFormationScene() {
    auto* shop = itemShop<ShopFormationController>("ShopFormationController", "Buy New Formations",
                                                   "LANG_FORMATION_LABEL");
    // No picture list is needed here, because the button draws its formation with its own five
    // pieces.
    shop->buyButtonPrefab = formationButton;
}

void buildShopStadiumScene() {
    auto* shop =
        itemShop<ShopStadiumController>("ShopStadiumController", "Buy new Stadiums", "LANG_BUY_NEW_STADIUM");
    shop->buyButtonPrefab = stadiumButton;
    shop->availableStadiums = screenpictures::stadiumPictures();
}

} // namespace scenes
