/*
 * Takes the player from the login button into a room, one service callback at a time. connect
 * publishes the player's properties and opens the connection; connectedToMaster then either takes
 * back a seat in a stored match or asks for a random room. A failed rejoin falls back to a random
 * room, and a failed random join opens a new one. joinedRoom ends the chain by loading the next
 * scene.
 */
#include "game/online/LoginManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "engine/scene/GameObject.h"
#include "game/online/ConnectionLostManager.h"
#include "game/online/MatchProtocol.h"
#include "game/online/OpenMatch.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "game/shell/LanguageManager.h"
#include "services/rooms/RealtimeService.h"

void LoginManager::awake() {
    instance = this;
    onButton("btnLogin", TapButton{.action = [this] { connect(); }});
}

void LoginManager::onDestroy() {
    // Another screen may have replaced the pointer in its own awake by now, and its registration
    // must survive.
    if (instance == this) {
        instance = nullptr;
    }
}

void LoginManager::screenStart() {
    if (loginBtn) {
        loginBtn->setActive(true);
    }
    if (status) {
        status->setActive(false);
    }
}

void LoginManager::connect() {
    showStatus("LANG_ONLINE_LOGIN_STATUS");
    if (loginBtn) {
        loginBtn->setActive(false);
    }
    auto* service = RealtimeService::instance();
    if (!service) {
        eng::Log::error("The lobby has no realtime service to connect to");
        return;
    }
    using eng::PlayerPrefs;
    // The properties are set before connecting, so they are in place when a room is joined.
    // MatchMakingManager::meet reads flag, formation and avatar address from the other member, and
    // falls back to 0 or empty text for a missing one.
    service->setLocalPlayerProperties(
        {{matchprotocol::player::flag, RealtimeValue(int32_t{PlayerPrefs::getInt(prefkeys::PlayerFlag)})},
         {matchprotocol::player::formation,
          RealtimeValue(int32_t{PlayerPrefs::getInt(prefkeys::PlayerFormation)})},
         {matchprotocol::player::avatarUrl, RealtimeValue(BackendManager::GetInstanse().avatarMyUrl)},
         {matchprotocol::player::protocolVersion, RealtimeValue(matchprotocol::kVersion)}});
    if (!service->isConnected()) {
        service->connectUsingSettings(gameVersion);
    }
}

void LoginManager::connectedToMaster() {
    eng::Log::info("connected to master");
    // A seat is taken back only when OpenMatch reports a return and also has a stored ticket; if
    // either is missing, the normal search follows.
    if (auto ticket = OpenMatch::returning() ? OpenMatch::stored() : std::nullopt) {
        showStatus("LANG_LOBBY_RETURNING");
        RealtimeService::instance()->rejoinRoom(*ticket);
        return;
    }
    showStatus("LANG_LOBBY_LOOKING");
    RealtimeService::instance()->joinRandomRoom();
}

// With no room to join, this player opens one and waits there for an opponent.
void LoginManager::joinRandomFailed(int, const std::string&) {
    eng::Log::info("join random room failed");
    RealtimeService::instance()->createRoom(2);
}

void LoginManager::joinedRoom() {
    // A seat taken back goes straight to the match that is still on.
    RealtimeService::instance()->loadScene(OpenMatch::returning() ? "Game-c#" : "MatchMaking_tpl");
}

void LoginManager::rejoinFailed(const std::string& reason) {
    eng::Log::info("could not return to the match: " + reason);
    // Forgetting comes before the new search, because joinedRoom asks OpenMatch whether this is a
    // return when it picks the scene.
    OpenMatch::forget();
    // the status line is gone with this screen a moment later; the toast stays into matchmaking
    showStatus("LANG_LOBBY_MATCH_OVER");
    eng::Toast::show(LanguageManager::Translate("LANG_LOBBY_MATCH_OVER"), 3);
    RealtimeService::instance()->joinRandomRoom();
}

void LoginManager::disconnected(RealtimeDisconnectCause cause) {
    // The client closed the connection itself, so there is no failure to report.
    if (cause == RealtimeDisconnectCause::DisconnectByClient) {
        return;
    }
    showStatus("LANG_LOBBY_NO_SERVER");
    if (loginBtn) {
        // connect hid the button; it comes back so that the player can try again.
        loginBtn->setActive(true);
    }
    if (auto* dialog = ConnectionLostManager::live()) {
        dialog->showConnectionLost();
    }
}

void LoginManager::showStatus(std::string_view key) {
    if (!status) {
        return;
    }
    status->setActive(true);
    if (auto* mesh = status->getComponent<eng::TextMesh>()) {
        mesh->text = LanguageManager::Translate(key);
    }
}
