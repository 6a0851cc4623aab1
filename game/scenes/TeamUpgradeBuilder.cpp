/*
 * Builds the team upgrade screen: a header with the money text, a card with the team's flag on the
 * left, and three skill cards on the right, made by one loop from a table. The parts that change
 * are stored in the fields of a TeamUpgradeController, either directly or through the table's
 * pointers. Skill texts start empty and bars start at zero length, so this code sets up the look
 * and leaves the values to be filled in later.
 */
#include "game/scenes/TeamUpgradeBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/scenes/ShopBuilder.h"
#include "game/shop/TeamUpgradeController.h"

using eng::GameObject;
using eng::TextAnchor;
using eng::Vec3;
using scenekit::rgb;
namespace palette = screenkit::palette;

namespace scenes {

void buildTeamUpgradeScene() {
    // shopHeader returns the object that shows the player's money; it is kept for the controller
    // made next.
    GameObject* money = shopHeader("Upgrade", "LANG_UPGRADE_LABEL", "Untagged");
    auto* controllerObject = scenekit::object("TeamUpgradeController", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* c = controllerObject->addComponent<TeamUpgradeController>();
    c->playerMoneyUI = money;

    screenkit::card("TeamCard", {-11, -0.5f, 0.5f}, {9, 13, 1});
    // The frame is 0.2 larger than the flag each way and a little behind it, so a rim 0.1 wide
    // shows.
    scenekit::quad("TeamFlag-Frame", {-11, 1.5f, 0.1f}, {7.2f, 4.9f, 1}, palette::edge);
    c->teamFlag = scenekit::quad("TeamFlag", {-11, 1.5f, 0}, {7, 4.7f, 1}, palette::text);
    c->availableFlags = screenpictures::flagPictures();
    screenkit::label("TeamCard-Hint", {-11, -3.5f, 0}, 0.45f, "Raise a skill with coins and tokens",
                     "LANG_UPGRADE_HINT", rgb(170, 180, 196));

    // The double pointers refer to fields of the controller, so one loop can fill them for each
    // skill.
    struct Row {
        const char* name;
        const char* key;
        const char* button;
        eng::Vec4 colour;
        GameObject** bar;
        GameObject** barUp;
        GameObject** price;
        GameObject** tokenCost;
        GameObject** level;
        GameObject** held;
        GameObject** up;
    };
    // Entries are matched to Row's members by position. The seven pointers have the same type, so
    // the compiler accepts a swapped pair without a word.
    const Row rows[3] = {
        {"Power", "LANG_POWER", "Btn-PowerUp", rgb(240, 90, 70), &c->powerBar, &c->powerBarUp, &c->powerPrice,
         &c->playerPowerTokenUI, &c->powerLevelUI, &c->powerPriceTokenUI, &c->powerUpBtn},
        {"Time", "LANG_TIME", "Btn-TimeUp", rgb(80, 190, 255), &c->timeBar, &c->timeBarUp, &c->timePrice,
         &c->playerTimeTokenUI, &c->timeLevelUI, &c->timePriceTokenUI, &c->timeUpBtn},
        {"Aim", "LANG_AIM", "Btn-AimUp", rgb(120, 220, 110), &c->aimBar, &c->aimBarUp, &c->aimPrice,
         &c->playerAimTokenUI, &c->aimLevelUI, &c->aimPriceTokenUI, &c->aimUpBtn},
    };
    // Bars run from x = -3 to 8, and the texts of a card are placed from the same left end.
    constexpr float kBarLeft = -3, kBarLength = 11;
    for (int k = 0; k < 3; ++k) {
        const Row& row = rows[k];
        // Cards land at 4, -0.4 and -4.8; at 3.9 high they leave gaps of 0.5.
        const float y = 4 - 4.4f * static_cast<float>(k);
        screenkit::card(eng::cat("SkillCard-", row.name), {6.4f, y, 0.5f}, {21.6f, 3.9f, 1});
        screenkit::label(eng::cat("Skill-", row.name), {kBarLeft, y + 1.1f, 0}, 0.6f, row.name, row.key,
                         row.colour, TextAnchor::MiddleLeft);
        *row.level =
            scenekit::text(eng::cat("Skill-", row.name, "-Level"), {kBarLeft + kBarLength, y + 1.1f, 0}, 0.6f,
                           palette::text, "", TextAnchor::MiddleRight);
        // the bars grow from their left end: each sits in a holder at that end, scaled along x
        scenekit::quad(eng::cat("Skill-", row.name, "-Track"), {kBarLeft + kBarLength / 2, y - 0.2f, 0.2f},
                       {kBarLength, 0.8f, 1}, rgb(8, 12, 20, 0.9f));
        // Returns the holder, not the fill. The fill is centred half a length to the right, so its
        // left end sits on the holder's origin: an x scale of 0 shows nothing, 0.5 covers -3 to
        // 2.5, and 1 covers the whole track. The depths put the pale BarUp between track and bar,
        // so it stands out only where it is longer than the bar.
        auto bar = [&](const std::string& name, eng::Vec4 colour, float depth) {
            auto* holder = scenekit::object(name, "Untagged", {kBarLeft, y - 0.2f, depth});
            scenekit::quad(name + "-Fill", {kBarLength / 2, 0, 0}, {kBarLength, 0.8f, 1}, colour, holder);
            holder->transform().setLocalScale({0, 1, 1});
            return holder;
        };
        *row.barUp = bar(eng::cat("Skill-", row.name, "-BarUp"),
                         {row.colour.x, row.colour.y, row.colour.z, 0.35f}, 0.15f);
        *row.bar = bar(eng::cat("Skill-", row.name, "-Bar"), row.colour, 0.1f);

        // Height of the card's bottom line, which holds the price, the token cost and the held
        // count, placed from left to right by offsets from kBarLeft.
        const float priceY = y - 1.3f;
        scenekit::disc(eng::cat("Skill-", row.name, "-Coin"), {kBarLeft + 0.3f, priceY, 0}, 0.6f,
                       palette::title);
        *row.price = scenekit::text(eng::cat("Skill-", row.name, "-Price"), {kBarLeft + 0.8f, priceY, 0},
                                    0.55f, palette::title, "", TextAnchor::MiddleLeft);
        scenekit::disc(eng::cat("Skill-", row.name, "-Token"), {kBarLeft + 5.3f, priceY, 0}, 0.6f,
                       row.colour);
        *row.tokenCost =
            scenekit::text(eng::cat("Skill-", row.name, "-TokenCost"), {kBarLeft + 5.8f, priceY, 0}, 0.55f,
                           palette::text, "", TextAnchor::MiddleLeft);
        screenkit::label(eng::cat("Skill-", row.name, "-HeldLabel"), {kBarLeft + 8.6f, priceY, 0}, 0.4f,
                         "held:", "LANG_UPGRADE_HELD", rgb(170, 180, 196), TextAnchor::MiddleLeft);
        *row.held = scenekit::text(eng::cat("Skill-", row.name, "-Held"), {kBarLeft + 10.3f, priceY, 0},
                                   0.55f, palette::text, "", TextAnchor::MiddleLeft);
        *row.up = screenkit::button({.name = row.button,
                                     .position = {14.2f, y, -0.1f},
                                     .size = {4.4f, 2.2f, 1},
                                     .colour = palette::go,
                                     .label = "+1",
                                     .labelKey = nullptr});
    }
    c->tapSfx = eng::AudioClip::load("tap");
    c->upgradeSfx = eng::AudioClip::load("coin");
    c->notEnoughCoinSfx = eng::AudioClip::load("refusal");
}

} // namespace scenes
