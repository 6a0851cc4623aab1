/*
 * Settles the player's online name when the lobby opens, shows it, hands it to the room service
 * and then starts the connection. A name already in the preference store wins over a generated
 * one, and SetPlayerName is what puts a new one there.
 */
#include "game/online/NameInputField.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/online/LoginManager.h"
#include "game/shell/BackendManager.h"
#include "services/rooms/RealtimeService.h"

using eng::PlayerPrefs;

// The generated name is "Player_" plus four digits, 11 characters, so it fits the limit of 12
// without being cut.
void NameInputField::start() {
    // The box only shows the name; the player does not type into it.
    std::string name = eng::cat("Player_", eng::Random::range(1000, 9998));
    // a logged-in cloud profile goes by its own name, which the login stored
    if (!BackendManager::GetInstanse().playerName.empty()) {
        name = PlayerPrefs::getString(playerNamePrefKey);
    }
    eng::Log::info(eng::cat("playerNameChars: ", name.size()));
    if (static_cast<int>(name.size()) > maxPlayerNameLength) {
        name = name.substr(0, static_cast<size_t>(maxPlayerNameLength));
        eng::Log::info("defaultName: " + name);
    }
    show(name);
    if (PlayerPrefs::hasKey(playerNamePrefKey)) {
        name = PlayerPrefs::getString(playerNamePrefKey);
        show(name);
    }
    // The nickname is set before the routine that connects is started, so the connection is made
    // under the settled name.
    if (auto* service = RealtimeService::instance()) {
        service->setNickname(name);
    }
    startRoutine(connectSoon());
}

void NameInputField::SetPlayerName(const std::string& value) {
    if (value.empty()) {
        eng::Log::info("Player name is empty or null");
        return;
    }
    if (auto* service = RealtimeService::instance()) {
        service->setNickname(value);
    }
    PlayerPrefs::setString(playerNamePrefKey, value);
}

eng::Routine NameInputField::connectSoon() {
    // LoginManager::instance is looked up after the wait, not before it, so one that is set during
    // that tenth of a second is still found.
    co_await eng::waitSeconds(0.1f);
    if (LoginManager::instance) {
        LoginManager::instance->connect();
    }
}

void NameInputField::show(const std::string& name) {
    if (auto* mesh = gameObject().getComponent<eng::TextMesh>()) {
        mesh->text = name;
    }
}
