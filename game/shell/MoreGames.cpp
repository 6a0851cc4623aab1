/*
 * Registers tap handlers that change scene or open a web address; awake wires Btn-03 only when
 * crossPromotion is set, while the other controls are wired through backButton and webButton.
 */
#include "game/shell/MoreGames.h"

#include "engine/scene/SceneManager.h"
#include "game/shell/DesktopOpener.h"

void MoreGames::awake() {
    if (crossPromotion) {
        onButton("Btn-03", {.action = [this] { More(); }, .animate = false});
    }
}

void MoreGames::More() {
    eng::SceneManager::loadScene("MoreGames");
}

void MoreGames::Back() {
    eng::SceneManager::loadScene("Menu-c#");
}

void MoreGames::OpenWeb(const std::string& url) {
    DesktopOpener::open(url);
}

void MoreGames::backButton(const std::string& name) {
    onButton(name, {.action = [this] { Back(); }, .animate = false});
}

void MoreGames::webButton(const std::string& name, std::string url) {
    // The handler owns its copy of the address, so the caller's string may go.
    onButton(name, {.action = [this, url = std::move(url)] { OpenWeb(url); }, .animate = false});
}
