/*
 * Pairs the two members of a room and leads both into the match. The guest finds the master
 * already present in start, while the master usually learns of the guest through
 * playerEnteredRoom. Either way meet copies the other's team into the room properties and starts
 * loadSequence, which stores the opponent's team and loads the match scene after a pause.
 */
#include "game/online/MatchMakingManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/online/AvatarRandomizer.h"
#include "game/online/MatchProtocol.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "services/rooms/RealtimeService.h"

namespace room = matchprotocol::room;
namespace player = matchprotocol::player;

void MatchMakingManager::start() {
    auto* service = RealtimeService::instance();
    auto current = service ? service->currentRoom() : std::nullopt;
    if (!current) {
        eng::Log::error("The matchmaking screen opened outside a room");
        return;
    }
    if (player_1_Name) {
        player_1_Name->text = service->nickname();
    }
    // Alone in the room, this player waits for playerEnteredRoom.
    if (current->memberCount() != 2) {
        return;
    }
    // Each side writes the other's team: the guest fills the server keys from the master, and the
    // master fills the client keys from the guest. The two therefore write different keys.
    if (!service->isMasterClient()) {
        if (const RealtimeMember* master = current->masterClient()) {
            meet(*master, room::serverFlag, room::serverFormation);
        }
    } else if (const RealtimeMember* guest = current->firstNonMaster()) {
        // the guest came in while the room was still being opened, before this screen listened
        meet(*guest, room::clientFlag, room::clientFormation);
    }
}

void MatchMakingManager::playerEnteredRoom(const RealtimeMember& member) {
    // Only the master reacts here; a guest has already met the master in start.
    if (auto* service = RealtimeService::instance(); service && service->isMasterClient()) {
        meet(member, room::clientFlag, room::clientFormation);
    }
}

void MatchMakingManager::disconnected(RealtimeDisconnectCause cause) {
    if (cause != RealtimeDisconnectCause::DisconnectByClient) {
        eng::Log::info("Lost the room while waiting for an opponent");
        eng::SceneManager::loadScene("Login-c#");
    }
}

void MatchMakingManager::meet(const RealtimeMember& other, const char* flagKey, const char* formationKey) {
    // The same guest can be reported by both start and playerEnteredRoom. loadSequence sets this
    // flag, so a later call does not begin a second load.
    if (loading_) {
        return;
    }
    // A property the other member did not publish reads as 0 here.
    int flag = tableValue<int32_t>(other.properties, player::flag, 0);
    int formation = tableValue<int32_t>(other.properties, player::formation, 0);
    // the opponent's picture comes with the new address; the last opponent's is dropped
    auto& login = BackendManager::GetInstanse();
    login.opponentAvatarUrl = tableValue<std::string>(other.properties, player::avatarUrl, "");
    login.opponentAvatar.reset();
    RealtimeService::instance()->setRoomProperties(
        {{flagKey, RealtimeValue(int32_t{flag})}, {formationKey, RealtimeValue(int32_t{formation})}});
    startRoutine(loadSequence(other.nickname, flag, formation));
}

// The name is taken by value, so the coroutine keeps its own copy and does not depend on the
// caller's member object.
eng::Routine MatchMakingManager::loadSequence(std::string opponent, int flag, int formation) {
    loading_ = true;
    if (opponentName) {
        opponentName->text = opponent;
        opponentName->gameObject().setActive(true);
    }
    eng::PlayerPrefs::setInt(prefkeys::Player2Flag, flag);
    eng::PlayerPrefs::setInt(prefkeys::Player2Formation, formation);
    if (title) {
        title->text = "Loading Game...";
    }
    // Tells the spinning avatar that the search is over.
    AvatarRandomizer::matchIsFound = true;
    co_await eng::waitSeconds(3);
    // The service is fetched again after the wait, since it may have gone in those 3 s; without it
    // no scene is loaded.
    if (auto* service = RealtimeService::instance()) {
        service->loadScene("Game-c#");
    }
}
