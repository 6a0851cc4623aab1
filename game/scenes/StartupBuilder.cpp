/*
 * Builds the start-up screen out of screenkit and scenekit parts: a title, a tagline, a login pad
 * with four buttons, and a loading card. The pad and the loading card are separate holders at the
 * same spot, and the InitManager component made at the end receives a pointer to each. The buttons
 * are not handed on; they can be told apart by their object names.
 */
#include "game/scenes/StartupBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/ScreenKit.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/InitManager.h"

namespace scenes {

using screenkit::palette::go;
using screenkit::palette::muted;
using screenkit::palette::neutral;
using screenkit::palette::stop;

void buildStartupScene() {
    screenkit::screenBasics();
    // kept for the whole run once made; a later visit's copy removes itself
    AdvertManager::createObject();
    screenkit::title("GameTitle", {0, 6.2f, 0}, 2.6f, "Brassfield", "LANG_GAME_NAME");
    screenkit::label("Tagline", {0, 4.2f, 0}, 0.7f, "Table football, one flick at a time",
                     "LANG_STARTUP_TAGLINE");

    auto* pad = scenekit::object("LoginPad", "Untagged", {0, -1.5f, 0});
    screenkit::card("LoginPadCard", {0, 0, 0.5f}, {13, 10, 1}, pad);
    screenkit::label("LoginPadTitle", {0, 3.9f, 0}, 0.8f, "How do you want to play?", "LANG_STARTUP_QUESTION",
                     screenkit::palette::title, eng::TextAnchor::MiddleCenter, pad);
    // Heights are relative to the pad and step down by 1.8; with buttons 1.4 high that leaves gaps
    // of 0.4. The last one ends at -3.2 - 0.7 = -3.9, inside the card's lower edge at -5.
    const struct {
        const char* name;
        const char* label;
        const char* key;
        eng::Vec4 colour;
        float y;
    } buttons[] = {{"FacebookBtn", "Social sign-in", "LANG_LOGIN_SOCIAL", neutral, 2.2f},
                   {"GuestBtn", "Play as guest", "LANG_LOGIN_GUEST", go, 0.4f},
                   {"OfflineBtn", "Play offline", "LANG_LOGIN_OFFLINE", muted, -1.4f},
                   {"ExitBtn", "Exit", "LANG_GAME_SUM_BTN", stop, -3.2f}};
    for (const auto& b : buttons) {
        screenkit::button({.name = b.name,
                           .position = {0, b.y, -0.1f},
                           .size = {9, 1.4f, 1},
                           .colour = b.colour,
                           .label = b.label,
                           .labelKey = b.key},
                          pad);
    }

    auto* loading = scenekit::object("LoadingCanvas", "Untagged", {0, -1.5f, 0});
    screenkit::card("LoadingCard", {0, 0, 0.5f}, {11, 3.2f, 1}, loading);
    screenkit::label("LoadingText", {0, 0, 0}, 0.9f, "Loading", "LANG_LOADING", screenkit::palette::text,
                     eng::TextAnchor::MiddleCenter, loading);

    auto* controllerObject = scenekit::object("InitManager", "Untagged", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* controller = controllerObject->addComponent<InitManager>();
    // Both holders are made first because the controller takes pointers to them; neither is
    // switched off here.
    controller->loginPad = pad;
    controller->loadingCanvas = loading;
}

} // namespace scenes
