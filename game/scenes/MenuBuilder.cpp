/*
 * Builds the whole menu out of plain scene objects and hands the MenuController pointers to the
 * parts it works with. The controller is made first, so each section can fill in its fields as
 * soon as the objects exist. The login pad, the open-match offer and the profile panel are built
 * in full along with the rest and then switched off, so they are reached through the controller's
 * pointers. Within the scene a smaller z lies nearer the viewer: cards sit behind their texts, and
 * the panels in front of the menu.
 */
#include "game/scenes/MenuBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Texture.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/scenes/MenuCharacterBuilder.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/shell/FreeCoinController.h"
#include "game/shell/MenuController.h"

#include <string_view>

namespace scenes {

namespace palette = screenkit::palette;
using eng::GameObject;
using eng::TextAnchor;

namespace {

// Works for the scene's TextMesh objects, such as those made by scenekit::text and the labels of
// buttons. The leaderboard uses eng::UIText, a different component, so its pointers are taken
// straight from addComponent.
eng::TextMesh* textOf(GameObject* object) {
    return object->getComponent<eng::TextMesh>();
}

// Makes one new row on each call, with no parent and no words in it, so the caller has to attach,
// fill and place it. Each row starts at the same offset, {20, 205}; without a further shift the
// rows would lie on top of each other. With a pivot x of 0 the text is held by its left edge, so
// names of different lengths still line up.
GameObject* leaderboardRow() {
    auto* row = scenekit::object("BoardItem", "Untagged", {0, 0, 0});
    auto* cell = scenekit::object("Text", "Untagged", {0, 0, 0}, row);
    auto* text = cell->addComponent<eng::UIText>();
    text->anchor = {0.5f, 0.5f};
    text->pivot = {0, 0.5f};
    text->offset = {20, 205};
    text->fontSize = 19;
    text->colour = palette::text;
    text->order = 5;
    return row;
}

} // namespace

void buildMenuScene() {
    screenkit::screenBasics();
    auto* controllerObject = scenekit::object("MenuController", "MenuController", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* menu = controllerObject->addComponent<MenuController>();
    menu->tapSfx = eng::AudioClip::load("tap");
    menu->freeCoinSfx = eng::AudioClip::load("coin");

    // Status bar: profile, wins, coins, level and experience.
    auto* profile = screenkit::button({.name = "ProfileBtn",
                                       .position = {-13.6f, 8.4f, -0.1f},
                                       .size = {7, 1.4f, 1},
                                       .colour = palette::neutral,
                                       .label = "Profile"});
    // The label is looked up by the button's name plus "-Label", and the result is used at once.
    // Renaming the button means changing this string too.
    menu->profileButtonLabelUI = textOf(&profile->transform().find("ProfileBtn-Label")->gameObject());
    // Positions are centres: the card runs from 3.1 - 13.2 = -10.1 to 16.3, and the profile button
    // ends at -13.6 + 3.5 = -10.1, so the two meet without overlapping.
    screenkit::card("StatusBar", {3.1f, 8.4f, 0.4f}, {26.4f, 1.6f, 1});
    screenkit::label("WinsLabel", {-7.3f, 8.4f, 0}, 0.55f, "Wins", "LANG_MENU_WINS", palette::muted,
                     TextAnchor::MiddleRight);
    // Caption and number are aligned towards each other, right-aligned at -7.3 and left-aligned at
    // -6.9. The gap stays 0.4 and a longer number grows to the right, away from its caption. The
    // level pair below works the same way.
    menu->playerWins = textOf(
        scenekit::text("PlayerWins", {-6.9f, 8.4f, 0}, 0.8f, palette::title, "0", TextAnchor::MiddleLeft));
    // A button without a label: the coin and the amount are separate objects at z -0.2, just in
    // front of its -0.1. The controller can then rewrite the amount without touching the button.
    screenkit::button(
        {.name = "Status_2", .position = {-1.4f, 8.4f, -0.1f}, .size = {6, 1.1f, 1}, .colour = palette::go});
    scenekit::disc("CoinIcon", {-3.6f, 8.4f, -0.2f}, 0.8f, palette::edge);
    menu->playerMoney =
        textOf(scenekit::text("PlayerMoney", {-0.9f, 8.4f, -0.2f}, 0.75f, palette::text, "0"));
    screenkit::label("LevelLabel", {4.4f, 8.4f, 0}, 0.6f, "Level", "LANG_MENU_LEVEL", palette::muted,
                     TextAnchor::MiddleRight);
    menu->playerLevel = textOf(
        scenekit::text("PlayerLevel", {4.8f, 8.4f, 0}, 0.8f, palette::title, "1", TextAnchor::MiddleLeft));
    scenekit::quad("XpBarBack", {11.4f, 8.6f, 0}, {8, 0.45f, 1}, palette::muted);
    // The bar grows from its left end: the scaled object is the pivot, the quad hangs to its right.
    auto* bar = scenekit::object("PlayerXpBar", "Untagged", {7.4f, 8.6f, -0.05f});
    // The fill is centred 4 to the right of the pivot, half its width of 8, so its left edge lies
    // on the pivot at 7.4 and at full scale it covers the back exactly. An x scale of 0.25 on the
    // pivot would fill 7.4 to 9.4. Scaling the quad itself would shrink it towards its middle.
    scenekit::quad("PlayerXpBarFill", {4, 0, 0}, {8, 0.45f, 1}, palette::edge, bar);
    menu->playerXpBar = bar;
    menu->playerXpPoint =
        textOf(scenekit::text("PlayerXpPoint", {11.4f, 7.95f, 0}, 0.45f, palette::text, "0/1000"));

    // Game modes.
    screenkit::title("MenuTitle", {-4.3f, 5.6f, 0}, 1.5f, "Brassfield", "LANG_GAME_NAME");
    // Three columns 8.6 apart hold buttons 8 wide, leaving gaps of 0.6; the rows are 4.2 apart for
    // a height of 3.4, leaving 0.8. A fourth column would fall at x 12.9, where the footballer
    // stands.
    const struct {
        const char* name;
        const char* label;
        const char* key;
        eng::Vec4 colour;
        float x, y;
    } modes[] = {{"gameMode_1", "Local Leagues", "LANG_SINGLE_PLAYER", palette::go, -12.9f, 2.4f},
                 {"gameMode_2", "2 Players", "LANG_TWO_PLAYER", palette::neutral, -4.3f, 2.4f},
                 {"gameMode_3", "Tournament", "LANG_TOURNAMENT", palette::neutral, 4.3f, 2.4f},
                 {"gameMode_4", "Penalty Kicks", "LANG_PENALTYKICKS", palette::neutral, -12.9f, -1.8f},
                 {"gameMode_5", "Crazy Mode", "LANG_CRAZYMODE", palette::neutral, -4.3f, -1.8f},
                 {"gameMode_6", "World Champion", "LANG_ONLINEMODE", palette::stop, 4.3f, -1.8f}};
    for (const auto& m : modes) {
        screenkit::button({.name = m.name,
                           .position = {m.x, m.y, -0.1f},
                           .size = {8, 3.4f, 1},
                           .colour = m.colour,
                           .label = m.label,
                           .labelKey = m.key});
    }

    // The footballer beside the modes, turned towards them.
    buildMenuCharacter({13.3f, -4.7f, -1}, 10);

    // Shops, options and extras.
    const struct {
        const char* name;
        const char* label;
        // May be null, as for the free coins, whose label is then built from the plain text alone.
        const char* key;
        // Steps of 5.4 for buttons 5 wide leave gaps of 0.4, and the row is symmetric about x 0. A
        // seventh button needs new positions for all.
        float x;
    } extras[] = {{"Btn-01", "Shop", "LANG_SHOP", -13.5f},
                  {"Btn-02", "Coins", "LANG_MENU_COINS", -8.1f},
                  {"Btn-03", "More games", "LANG_MOREGAMES_LABEL", -2.7f},
                  {"Btn-04", "Options", "LANG_OPTIONS_LABEL", 2.7f},
                  {"Btn-05", "Free video", "LANG_MENU_FREE_VIDEO", 8.1f},
                  {"FreeCoinsButton", "Free coins", nullptr, 13.5f}};
    // Set by the loop when it meets the row named "FreeCoinsButton". That row has to stay in the
    // table under this name, because the pointer is used right after the loop.
    eng::GameObject* freeCoins = nullptr;
    for (const auto& e : extras) {
        auto* made = screenkit::button({.name = e.name,
                                        .position = {e.x, -6.3f, -0.1f},
                                        .size = {5, 1.6f, 1},
                                        .colour = palette::muted,
                                        .label = e.label,
                                        .labelKey = e.key});
        // The names are C strings, so string_view is needed to compare their characters; a bare ==
        // would compare addresses. Rows that don't match keep the pointer found so far.
        freeCoins = std::string_view(e.name) == "FreeCoinsButton" ? made : freeCoins;
    }
    // The free-coin button's label tells the offer; the line under it the wait or the claim.
    textOf(&freeCoins->transform().find("FreeCoinsButton-Label")->gameObject())->characterSize *= 0.5f;
    // The timer text is a separate object, not a child of the button, so moving the button means
    // moving the text as well. The button's lower edge is at -6.3 - 0.8 = -7.1, which leaves the
    // line at -7.55 clear of it.
    freeCoins->addComponent<FreeCoinController>()->timeRemainedUI =
        textOf(scenekit::text("FreeCoinTimer", {13.5f, -7.55f, -0.1f}, 0.42f, palette::title, ""));
    screenkit::button({.name = "Btn-06",
                       .position = {-15.6f, -8.8f, -0.1f},
                       .size = {3, 0.8f, 1},
                       .colour = palette::panel,
                       .label = "v0.1"});
    screenkit::button({.name = "Star",
                       .position = {15.8f, -8.8f, -0.1f},
                       .size = {1.2f, 1.2f, 1},
                       .colour = palette::edge,
                       .label = "*"});

    // Login pad for a player who is not logged in.
    auto* pad = scenekit::object("LoginPad", "Untagged", {0, 0, -1});
    // Positions from here on are relative to the pad. The card's z of 0.3 comes to -0.7 in the
    // scene, still in front of the menu buttons at -0.1.
    screenkit::card("LoginPadCard", {0, 0, 0.3f}, {15, 9, 1}, pad);
    screenkit::label("LoginPadTitle", {0, 3, 0}, 0.8f, "Log in to keep your progress", "LANG_LOGIN_PAD_TITLE",
                     palette::title, TextAnchor::MiddleCenter, pad);
    // The sign-in buttons have their own holder, apart from the title and the closer, so they can
    // be swapped for the loading text while the pad stays open.
    auto* buttons = scenekit::object("LoginButtons", "Untagged", {0, 0, 0}, pad);
    screenkit::button({.name = "FacebookBtn",
                       .position = {0, 0.9f, -0.1f},
                       .size = {10, 1.5f, 1},
                       .colour = palette::neutral,
                       .label = "Social sign-in",
                       .labelKey = "LANG_LOGIN_SOCIAL"},
                      buttons);
    screenkit::button({.name = "GuestBtn",
                       .position = {0, -1.1f, -0.1f},
                       .size = {10, 1.5f, 1},
                       .colour = palette::go,
                       .label = "Play as guest",
                       .labelKey = "LANG_LOGIN_GUEST"},
                      buttons);
    // Placed at y -0.1, halfway between the two sign-in buttons at 0.9 and -1.1, since it takes
    // their place on the pad.
    auto* loading = scenekit::object("LoadingCanvas", "Untagged", {0, -0.1f, -0.1f}, pad);
    screenkit::label("LoadingText", {0, 0, 0}, 0.9f, "Loading", "LANG_LOADING", palette::text,
                     TextAnchor::MiddleCenter, loading);
    screenkit::button({.name = "HideLoginPad",
                       .position = {6.6f, 3.6f, -0.1f},
                       .size = {1.2f, 1.2f, 1},
                       .colour = palette::stop,
                       .label = "X"},
                      pad);

    // The offer to go back to an online match that is still on.
    auto* openMatch = scenekit::object("OpenMatchPlane", "Untagged", {0, 0, -1.5f});
    // The plane stands at z -1.5, in front of the login pad's -1, so the offer covers the pad if
    // both are shown.
    screenkit::card("OpenMatchCard", {0, 0, 0.3f}, {16, 7, 1}, openMatch);
    screenkit::label("OpenMatchTitle", {0, 1.6f, 0}, 0.8f, "Your online match is still on", "LANG_OPEN_MATCH",
                     palette::title, TextAnchor::MiddleCenter, openMatch);
    screenkit::button({.name = "ReturnToMatchBtn",
                       .position = {-3.2f, -1.2f, -0.1f},
                       .size = {5.5f, 1.5f, 1},
                       .colour = palette::go,
                       .label = "Return",
                       .labelKey = "LANG_OPEN_MATCH_RETURN"},
                      openMatch);
    screenkit::button({.name = "ForgetMatchBtn",
                       .position = {3.2f, -1.2f, -0.1f},
                       .size = {5.5f, 1.5f, 1},
                       .colour = palette::stop,
                       .label = "Leave it",
                       .labelKey = "LANG_OPEN_MATCH_LEAVE"},
                      openMatch);
    openMatch->setActive(false);
    menu->openMatchPlane = openMatch;

    // Profile panel: picture, name, logout and the leaderboard.
    auto* plane = scenekit::object("ProfilePlane", "Untagged", {0, 0, -1.5f});
    screenkit::card("ProfileCard", {0, -0.3f, 0.3f}, {30, 17, 1}, plane);
    menu->usernameTv = textOf(scenekit::text("UsernameTv", {-9, 0.9f, 0}, 0.8f, palette::title, "",
                                             TextAnchor::MiddleCenter, plane));
    auto* logout = screenkit::button({.name = "LogoutBtn",
                                      .position = {-9, -1.4f, -0.1f},
                                      .size = {6, 1.4f, 1},
                                      .colour = palette::stop,
                                      .label = "Logout"},
                                     plane);
    menu->logoutBtn = logout;
    // Two looks for the one button. Entry 0 has the colour the button is built with, so the panel
    // starts out matching it; keep the two in step.
    menu->logoutBtn_materials[0].colour = palette::stop;
    menu->logoutBtn_materials[1].colour = palette::go;
    screenkit::button({.name = "HideProfileBtn",
                       .position = {14, 7.2f, -0.1f},
                       .size = {1.2f, 1.2f, 1},
                       .colour = palette::stop,
                       .label = "X"},
                      plane);
    menu->leaderBoardTitle = textOf(scenekit::text("LeaderBoardTitle", {5, 6.8f, 0}, 0.9f, palette::title,
                                                   "Leaderboard", TextAnchor::MiddleCenter, plane));
    auto* board = scenekit::object("LeaderBoardCanvas", "Untagged", {0, 0, 0}, plane);
    // UIText and UIImage are placed by offsets on a scale of their own, not in scene units: this
    // text sits at 180 while the title above it sits at 5.
    auto* loadingTv =
        scenekit::object("LeaderBoardLoadingTv", "Untagged", {0, 0, 0}, board)->addComponent<eng::UIText>();
    loadingTv->offset = {180, 0};
    loadingTv->fontSize = 22;
    loadingTv->colour = palette::text;
    loadingTv->order = 5;
    menu->leaderBoardLoadingTv = loadingTv;
    menu->leaderBoardContentPanel = scenekit::object("LeaderBoardContentPanel", "Untagged", {0, 0, 0}, board);
    // The function itself is stored, not a row, so the content panel starts empty and rows come
    // into being when it is called. The row height of 22 leaves 3 over the font size of 19.
    menu->leaderBoardRowItem = leaderboardRow;
    menu->leaderBoardRowHeight = 22;

    // A root object, not a child of ProfilePlane, so switching the plane does not switch the
    // picture. The two have to be shown and hidden together.
    auto* avatarCanvas = scenekit::object("AvatarCanvas", "Untagged", {0, 0, 0});
    auto* avatar =
        scenekit::object("Avatar", "Untagged", {0, 0, 0}, avatarCanvas)->addComponent<eng::UIImage>();
    avatar->offset = {-325, 120};
    avatar->size = {150, 150};
    avatar->order = 4;
    menu->avatar = avatar;
    // Kept on the controller as well as shown, so the default picture is still at hand after the
    // avatar's texture has been replaced.
    menu->defaultAvatar = screenpictures::defaultAvatar();
    avatar->texture = menu->defaultAvatar;
    menu->avatarCanvas = avatarCanvas;
    menu->profilePlane = plane;
    menu->leaderBoardCanvas = board;
    menu->loginPad = pad;
    menu->loginButtons = buttons;
    menu->loadingCanvas = loading;

    // Hidden only after every part is built and handed over. The loading text is switched off on
    // its own besides the pad, while the sign-in buttons are left on, so opening the pad shows the
    // buttons and not both.
    pad->setActive(false);
    loading->setActive(false);
    plane->setActive(false);
    avatarCanvas->setActive(false);
}

} // namespace scenes
