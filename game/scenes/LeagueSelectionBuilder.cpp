/*
 * Lays out the league screen and defines the card that its strip is made of.
 * buildLeagueSelectionScene places the fixed parts (title, coin balance, buttons, loading cover)
 * and an empty holder, then hands the controller the texts, sounds and the leagueCard function.
 * Cards are not made here: leagueCard runs when the controller calls it, and each call returns a
 * new card with its changeable parts wired to LeagueItemProperties. Cards start alike and carry
 * the colours of all leagues, since the template is not told which league it is for.
 */
#include "game/scenes/LeagueSelectionBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/progression/LeagueItemProperties.h"
#include "game/progression/LeagueSelectionController.h"
#include "game/progression/LeaguesManager.h"
#include "game/scenes/CardPackArt.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/ScreenKit.h"
#include "game/shell/FreeCoinInLeagueSelection.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {
namespace {

constexpr float kCardWidth = 9, kCardHeight = 4.5f;

// One material per league, in league order, taken from the logo table or the background table.
// Both tables have nine rows and are sized by totalLeagues: more leagues would compile with the
// missing rows value-initialised, fewer would not compile.
std::vector<eng::Material> leagueColours(bool logo) {
    // from bronze through silver to gold as the leagues grow
    const eng::Vec4 backgrounds[LeaguesManager::totalLeagues] = {
        rgb(92, 58, 36),   rgb(104, 66, 40), rgb(118, 74, 44), rgb(70, 78, 92),  rgb(80, 90, 106),
        rgb(92, 102, 120), rgb(110, 86, 28), rgb(126, 98, 30), rgb(142, 110, 30)};
    const eng::Vec4 logos[LeaguesManager::totalLeagues] = {
        rgb(205, 127, 50),  rgb(215, 137, 60), rgb(225, 147, 70), rgb(192, 192, 200), rgb(205, 205, 214),
        rgb(220, 220, 228), rgb(240, 190, 50), rgb(250, 200, 60), rgb(255, 215, 80)};
    std::vector<eng::Material> made(LeaguesManager::totalLeagues);
    for (size_t i = 0; i < made.size(); ++i) {
        made[i].colour = logo ? logos[i] : backgrounds[i];
    }
    return made;
}

// The card template: its root is what the strip scales and the tap hits; the content is turned
// back to face the camera, and sized so its parts are laid out in world units of the largest card.
GameObject* leagueCard() {
    auto* root = scenekit::object("LeagueButton", "LeagueButton", {0, 0, 0});
    root->transform().setLocalScale({kCardWidth, kCardHeight, 0.001f});
    // The root is 0.001 deep, so a collider depth of 200 comes to 0.2 world units; a depth of 1
    // would leave next to nothing for a tap to hit.
    root->addComponent<eng::BoxCollider>()->size = {1, 1, 200};
    auto* card = root->addComponent<LeagueItemProperties>();
    auto* content = scenekit::object("LeagueButton-Content", "Untagged", {0, 0, 0}, root);
    content->transform().setLocalRotation(eng::Quat::angleAxis(180, {0, 1, 0}));
    // Cancels the root's scale: 9 x 1/9, 4.5 x 1/4.5 and 0.001 x 1000 all give 1, so the sizes and
    // positions below are plain units. When the strip scales the root, the content shrinks or
    // grows with it.
    content->transform().setLocalScale({1 / kCardWidth, 1 / kCardHeight, 1000});

    // Layers run from back to front as z falls: edge 0.03, background 0.02, ring and rule band
    // 0.01, logo and texts 0, the trophy's metal -0.01. The edge is 0.24 larger than the card,
    // which leaves a border of 0.12.
    scenekit::quad("LeagueCard-Edge", {0, 0, 0.03f}, {kCardWidth + 0.24f, kCardHeight + 0.24f, 1},
                   palette::edge, content);
    card->leagueBgGo = scenekit::quad("LeagueCard-Background", {0, 0, 0.02f}, {kCardWidth, kCardHeight, 1},
                                      palette::panel, content);
    // the league's trophy: its bowl takes the league's colour
    scenekit::disc("LeagueCard-LogoRing", {-3, 0.75f, 0.01f}, 2.7f, rgb(20, 24, 30, 0.7f), content);
    card->leagueLogoGo = scenekit::disc("LeagueCard-Logo", {-3, 1.05f, 0}, 1.5f, palette::title, content);
    const eng::Vec4 metal = rgb(250, 246, 230, 0.85f);
    scenekit::quad("LeagueCard-LogoRim", {-3, 1.75f, -0.01f}, {1.7f, 0.22f, 1}, metal, content);
    scenekit::quad("LeagueCard-LogoStem", {-3, 0.2f, -0.01f}, {0.3f, 0.6f, 1}, metal, content);
    scenekit::quad("LeagueCard-LogoBase", {-3, -0.15f, -0.01f}, {1.1f, 0.25f, 1}, metal, content);

    auto label = [content](const std::string& name, Vec3 at, float size, const std::string& shown,
                           const char* key, eng::Vec4 colour, TextAnchor anchor) {
        return screenkit::label(name, at, size, shown, key, colour, anchor, content);
    };
    label("LeagueCard-PrizeLabel", {-1.4f, 1.45f, 0}, 0.5f, "Prize:", "LANG_LEAGUE_PRIZE", palette::text,
          TextAnchor::MiddleLeft);
    // Right-anchored 0.6 inside the card's edge at 4.5, so a longer amount grows left, towards its
    // caption.
    card->prizeUI = label("LeagueCard-Prize", {3.9f, 1.45f, 0}, 0.6f, "0", nullptr, palette::title,
                          TextAnchor::MiddleRight);
    label("LeagueCard-FeeLabel", {-1.4f, 0.55f, 0}, 0.5f, "Entry fee:", "LANG_LEAGUE_ENTRYFEE", palette::text,
          TextAnchor::MiddleLeft);
    card->entryFeeUI = label("LeagueCard-Fee", {3.9f, 0.55f, 0}, 0.6f, "0", nullptr, rgb(255, 150, 130),
                             TextAnchor::MiddleRight);
    scenekit::quad("LeagueCard-RuleBand", {0, -0.85f, 0.01f}, {kCardWidth - 0.4f, 0.9f, 1},
                   rgb(0, 0, 0, 0.35f), content);
    card->ruleTextUI =
        label("LeagueCard-Rule", {0, -0.85f, 0}, 0.3f, "", nullptr, palette::text, TextAnchor::MiddleCenter);

    // The holder carries the icon but not the count, which hangs on the content at card
    // coordinates; switching the holder off does not hide the count.
    card->CardRewardHolder = scenekit::object("LeagueCard-Reward", "Untagged", {2.6f, -1.75f, 0}, content);
    card->CardRewardUiIcon =
        cardPackPicture("LeagueCard-RewardIcon", 0, {0, 0, 0}, {0.5f, 0.68f, 1}, card->CardRewardHolder);
    card->CardRewardUiDyn = label("LeagueCard-RewardCount", {3.05f, -1.75f, 0}, 0.38f, "", nullptr,
                                  palette::text, TextAnchor::MiddleLeft);

    card->availableCards = cardPackMaterials();
    card->leagueBgMat = leagueColours(false);
    card->leagueLogoMat = leagueColours(true);
    return root;
}

} // namespace

void buildLeagueSelectionScene() {
    // nearer than other screens: the centred card fills the middle and its neighbours peek in
    screenkit::screenBasics()->getComponent<eng::Camera>()->orthographicSize = 8;
    screenkit::title("LeagueTitle", {0, 6.6f, 0}, 1.1f, "Leagues", "LANG_LEAGUE_LABEL");
    scenekit::object("LeagueButtonHolder", "LeagueButtonHolder", {0, 0, 0});

    // the coin balance, top right
    scenekit::disc("CoinIcon", {9.4f, 6.6f, -0.1f}, 0.9f, palette::title);
    // Slightly nearer than the coin's outer disc, so the smaller disc is drawn over it rather than
    // fighting for the same depth.
    scenekit::disc("CoinIcon-Inner", {9.4f, 6.6f, -0.11f}, 0.6f, rgb(230, 170, 40));
    auto* money = scenekit::text("PlayerMoney", {10.1f, 6.6f, -0.1f}, 0.75f, palette::text, "0",
                                 TextAnchor::MiddleLeft);

    screenkit::button({.name = "Btn-Back",
                       .position = {-11.6f, 6.6f, -0.2f},
                       .size = {3.4f, 1.1f, 1},
                       .colour = palette::stop,
                       .label = "Back",
                       .labelKey = "LANG_BTN_BACK",
                       .tag = "Btn-Back"});

    auto* cover = screenkit::loadingCover(-6);

    // the video button, lit while a rewarded video is loaded
    auto* video = screenkit::button({.name = "Btn-VideoAd",
                                     .position = {11.6f, -7.6f, -0.2f},
                                     .size = {6.2f, 1.3f, 1},
                                     .colour = {1, 1, 1, 0.5f},
                                     .label = "Free coins video",
                                     .labelKey = "LANG_LEAGUE_VIDEO",
                                     .picture = iconart::goButtonFace(),
                                     .tag = "Btn-VideoAd"});
    video->addComponent<FreeCoinInLeagueSelection>();

    auto* controllerObject =
        scenekit::object("LeagueSelectionController", "LeagueSelectionController", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    // addComponent returns before the fields below are set, so the controller cannot count on them
    // in its constructor.
    auto* controller = controllerObject->addComponent<LeagueSelectionController>();
    controller->loadingPlane = cover;
    // The function itself is stored, not a card: no league card is in the scene until the
    // controller calls it.
    controller->leagueButtonPrefab = leagueCard;
    controller->playerMoney = money;
    controller->tapSfx = eng::AudioClip::load("tap");
    controller->coinsCheckout = eng::AudioClip::load("coin");
    controller->notEnoughMoney = eng::AudioClip::load("refusal");
}

} // namespace scenes
