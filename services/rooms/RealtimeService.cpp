/*
 * Keeps the network-free half of the service: the listener list, the connection state and this
 * device's copy of its room. A derived class feeds incoming answers to the apply functions; those
 * that alter the room and also call listeners do so in that order, so a callback reading
 * currentRoom sees the new state. Notifying comes last in them because a listener may destroy the
 * service. Steps queued through deliver carry the connection count, which endConnection raises to
 * drop the ones still waiting.
 */
#include "services/rooms/RealtimeService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "services/rooms/RoomRegistry.h"

RealtimeService* RealtimeService::instance_ = nullptr;

RealtimeService::RealtimeService(SceneLoader sceneLoader) : sceneLoader_(std::move(sceneLoader)) {
    if (!sceneLoader_) {
        // Refused here because loadScene calls the loader without testing it.
        throw std::invalid_argument("a realtime service needs a scene loader");
    }
}

RealtimeService::~RealtimeService() {
    // Another service may have been set since; that one must stay reachable.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

RealtimeService* RealtimeService::instance() {
    return instance_;
}

void RealtimeService::setInstance(RealtimeService* service) {
    instance_ = service;
}

void RealtimeService::loadScene(const std::string& sceneName) {
    sceneLoader_(sceneName);
}

void RealtimeService::addCallbackTarget(RealtimeListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void RealtimeService::removeCallbackTarget(RealtimeListener* listener) {
    std::erase(listeners_, listener);
}

// The step remembers connection_ as it was when queued. Queued at 2, it is dropped if
// endConnection has made the count 3 before the drain, unless outlivesConnection is set.
void RealtimeService::deliver(std::function<void()> step, bool outlivesConnection) {
    std::weak_ptr<int> alive = alive_;
    int connection = connection_;
    eng::ServiceQueue::post([this, alive, connection, outlivesConnection, step = std::move(step)] {
        // The liveness test must come first: connection_ is read through this, which dangles once
        // alive_ has gone.
        if (alive.expired() || (!outlivesConnection && connection != connection_)) {
            return;
        }
        step();
    });
}

// Walks a copy, so callbacks can change listeners_ without upsetting the loop. A listener added
// meanwhile first hears the next notification; one removed meanwhile fails the second lookup and
// is skipped, which matters as it may already be deleted.
void RealtimeService::notify(const std::function<void(RealtimeListener&)>& callback) {
    std::weak_ptr<int> alive = alive_;
    std::vector<RealtimeListener*> targets = listeners_;
    for (RealtimeListener* listener : targets) {
        if (alive.expired()) {
            return;
        }
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
            callback(*listener);
        }
    }
}

bool RealtimeService::isConnected() const {
    // Rejoining is left out, so this is false while a seat is being taken back although hasSession
    // stays true.
    return state_ == State::ConnectedToMaster || state_ == State::Joining || state_ == State::InRoom;
}

bool RealtimeService::isMasterClient() const {
    if (!room_) {
        return false;
    }
    const RealtimeMember* master = room_->masterClient();
    return master && master->isLocal;
}

bool RealtimeService::require(State state, const char* operation) const {
    if (state_ == state) {
        return true;
    }
    eng::Log::warning(eng::cat("Realtime service: ", operation, " ignored while ", stateName(state_)));
    return false;
}

const char* RealtimeService::stateName(State state) {
    switch (state) {
    case State::Disconnected: return "disconnected";
    case State::Connecting: return "connecting";
    case State::ConnectedToMaster: return "connected to the master server";
    case State::Joining: return "joining a room";
    case State::InRoom: return "in a room";
    case State::Rejoining: return "taking its seat back";
    }
    return "in an unknown state";
}

void RealtimeService::applyJoined(RealtimeRoom room) {
    state_ = State::InRoom;
    room_ = std::move(room);
    // The nickname or properties may have been set here after the server built its copy of the
    // room.
    refreshOwnMember();
    notify([](RealtimeListener& listener) { listener.joinedRoom(); });
}

void RealtimeService::applyMemberEntered(const RealtimeMember& member) {
    if (!room_) {
        return;
    }
    // A repeated entry for the same actor replaces the record instead of being ignored.
    room_->members.insert_or_assign(member.actorNumber, member);
    notify([&member](RealtimeListener& listener) { listener.playerEnteredRoom(member); });
}

void RealtimeService::applyMemberLeft(int actor, int newMasterActor) {
    if (!room_) {
        return;
    }
    auto found = room_->members.find(actor);
    if (found == room_->members.end()) {
        return;
    }
    // Copied before the erase, since listeners are given the member after the room has dropped it.
    RealtimeMember leaver = found->second;
    room_->members.erase(found);
    // Every remaining flag is rewritten, so the old master loses it as the new one gains it. With
    // actors 1, 2 and 3, a call with (1, 2) leaves 2 as master and 3 not.
    for (auto& [each, m] : room_->members) {
        m.isMasterClient = each == newMasterActor;
    }
    notify([&leaver](RealtimeListener& listener) { listener.playerLeftRoom(leaver); });
}

// Takes over only the nickname and properties; the master and local flags keep their values, and
// no listener is called.
void RealtimeService::applyMemberChanged(const RealtimeMember& member) {
    if (!room_) {
        return;
    }
    auto found = room_->members.find(member.actorNumber);
    if (found != room_->members.end()) {
        found->second.nickname = member.nickname;
        found->second.properties = member.properties;
    }
}

void RealtimeService::applyRoomProperties(const RealtimeTable& changed) {
    if (!room_) {
        return;
    }
    // Applied again on delivery even for this device's own writes: another member's write that
    // reached the server first must not end up on top.
    mergeInto(room_->properties, changed);
    notify([&changed](RealtimeListener& listener) { listener.roomPropertiesUpdated(changed); });
}

void RealtimeService::applyEvent(uint8_t code, const std::optional<RealtimeList>& content, int senderActor) {
    notify([&](RealtimeListener& listener) { listener.eventReceived(code, content, senderActor); });
}

void RealtimeService::applyDisconnect(RealtimeDisconnectCause cause) {
    notify([cause](RealtimeListener& listener) { listener.disconnected(cause); });
}

void RealtimeService::applyMemberAway(int actor, double graceSeconds) {
    if (!room_ || !room_->member(actor)) {
        return;
    }
    // A copy, because a listener that disconnects resets room_ while later listeners still need
    // the member.
    RealtimeMember away = *room_->member(actor);
    notify([&](RealtimeListener& listener) { listener.playerAway(away, graceSeconds); });
}

void RealtimeService::applyMemberBack(const RealtimeMember& member) {
    if (!room_) {
        return;
    }
    room_->members.insert_or_assign(member.actorNumber, member);
    notify([&member](RealtimeListener& listener) { listener.playerReturned(member); });
}

// Calls no listener; callers report the end themselves. The nickname, properties and listeners
// stay for the next connection.
void RealtimeService::endConnection() {
    state_ = State::Disconnected;
    room_.reset();
    seat_.reset();
    ++connection_;
}

void RealtimeService::refreshOwnMember() {
    if (!room_) {
        return;
    }
    for (auto& [actor, member] : room_->members) {
        if (member.isLocal) {
            member.nickname = nickname_;
            member.properties = properties_;
        }
    }
}

void RealtimeService::createRoom(int maxPlayers) {
    if (!require(State::ConnectedToMaster, "createRoom")) {
        return;
    }
    if (!RoomRegistry::validRoomSize(maxPlayers)) {
        eng::Log::error(eng::cat("Realtime service: createRoom needs 1 to 255 players, not ", maxPlayers));
        return;
    }
    // Set before the request goes out, so a second call made before the answer is refused by
    // require.
    state_ = State::Joining;
    openRoom(maxPlayers);
}
