#include "services/rooms/InProcessRealtime.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <stdexcept>

InProcessRealtime::InProcessRealtime(SceneLoader sceneLoader) : RealtimeService(std::move(sceneLoader)) {}

void InProcessRealtime::connectUsingSettings(const std::string& gameVersion) {
    if (!require(State::Disconnected, "connectUsingSettings")) {
        return;
    }
    gameVersion_ = gameVersion;
    state_ = State::Connecting;
    deliver([this] {
        state_ = State::ConnectedToMaster;
        notify([](RealtimeListener& listener) { listener.connectedToMaster(); });
    });
}

bool InProcessRealtime::isConnected() const {
    return state_ == State::ConnectedToMaster || state_ == State::Joining || state_ == State::InRoom;
}

void InProcessRealtime::setNickname(const std::string& nickname) {
    nickname_ = nickname;
    server_.updateMember(*this, nickname_, properties_);
    refreshOwnMember();
}

void InProcessRealtime::setLocalPlayerProperties(const RealtimeTable& properties) {
    mergeInto(properties_, properties);
    server_.updateMember(*this, nickname_, properties_);
    refreshOwnMember();
}

void InProcessRealtime::joinRandomRoom() {
    if (!require(State::ConnectedToMaster, "joinRandomRoom")) {
        return;
    }
    state_ = State::Joining;
    if (linkBroken_) {
        return;
    }
    if (auto joined = server_.joinRandomRoom(*this, nickname_, properties_)) {
        deliver([this, room = std::move(*joined)] { arriveInRoom(room); });
        return;
    }
    deliver([this] {
        state_ = State::ConnectedToMaster;
        notify([](RealtimeListener& listener) {
            listener.joinRandomFailed(kJoinRandomNoMatchCode, "No match found");
        });
    });
}

void InProcessRealtime::createRoom(int maxPlayers) {
    if (!require(State::ConnectedToMaster, "createRoom")) {
        return;
    }
    if (!InProcessRoomServer::validRoomSize(maxPlayers)) {
        eng::Log::error(eng::cat("Realtime service: createRoom needs 1 to 255 players, not ", maxPlayers));
        return;
    }
    state_ = State::Joining;
    if (linkBroken_) {
        return;
    }
    deliver(
        [this, room = server_.createRoom(*this, nickname_, properties_, maxPlayers)] { arriveInRoom(room); });
}

std::optional<RealtimeRoom> InProcessRealtime::currentRoom() const {
    return room_;
}

void InProcessRealtime::setRoomProperties(const RealtimeTable& properties) {
    if (!require(State::InRoom, "setRoomProperties")) {
        return;
    }
    mergeInto(room_->properties, properties);
    server_.setRoomProperties(*this, properties);
}

bool InProcessRealtime::isMasterClient() const {
    if (!room_) {
        return false;
    }
    const RealtimeMember* master = room_->masterClient();
    return master && master->isLocal;
}

void InProcessRealtime::raiseEvent(uint8_t code, const std::optional<RealtimeList>& content) {
    if (!require(State::InRoom, "raiseEvent")) {
        return;
    }
    server_.raiseEvent(*this, code, content);
}

void InProcessRealtime::addCallbackTarget(RealtimeListener* listener) {
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void InProcessRealtime::removeCallbackTarget(RealtimeListener* listener) {
    std::erase(listeners_, listener);
}

void InProcessRealtime::disconnect() {
    if (state_ == State::Disconnected) {
        eng::Log::warning("Realtime service: disconnect ignored: not connected");
        return;
    }
    disconnectNow(RealtimeDisconnectCause::DisconnectByClient);
}

void InProcessRealtime::setPing(int milliseconds) {
    if (milliseconds < 0) {
        throw std::invalid_argument(eng::cat("a ping cannot be negative: ", milliseconds));
    }
    ping_ = milliseconds;
}

void InProcessRealtime::dropConnection(RealtimeDisconnectCause cause) {
    if (state_ == State::Disconnected) {
        throw std::logic_error("the in-process realtime service has no connection to drop");
    }
    if (state_ == State::Connecting) {
        // The answer to the connect never came.
        disconnectNow(cause);
        return;
    }
    server_.leaveRoom(*this);
    linkBroken_ = true;
    deliver([this, cause] {
        endConnection();
        announceDisconnect(cause);
    });
}

void InProcessRealtime::memberEntered(const RealtimeMember& member) {
    deliver([this, member] {
        room_->members.insert_or_assign(member.actorNumber, member);
        notify([&member](RealtimeListener& listener) { listener.playerEnteredRoom(member); });
    });
}

void InProcessRealtime::memberLeft(const RealtimeMember& member, int newMasterActor) {
    deliver([this, member, newMasterActor] {
        room_->members.erase(member.actorNumber);
        for (auto& [actor, m] : room_->members) {
            m.isMasterClient = actor == newMasterActor;
        }
        notify([&member](RealtimeListener& listener) { listener.playerLeftRoom(member); });
    });
}

void InProcessRealtime::memberChanged(const RealtimeMember& member) {
    deliver([this, member] {
        auto found = room_->members.find(member.actorNumber);
        if (found != room_->members.end()) {
            found->second.nickname = member.nickname;
            found->second.properties = member.properties;
        }
    });
}

void InProcessRealtime::roomPropertiesChanged(const RealtimeTable& changed, int) {
    // Applied again on delivery even for this device's own writes: another member's write that
    // reached the server first must not end up on top.
    deliver([this, changed] {
        mergeInto(room_->properties, changed);
        notify([&changed](RealtimeListener& listener) { listener.roomPropertiesUpdated(changed); });
    });
}

void InProcessRealtime::eventArrived(uint8_t code, const std::optional<RealtimeList>& content,
                                     int senderActor) {
    deliver([this, code, content, senderActor] {
        notify([&](RealtimeListener& listener) { listener.eventReceived(code, content, senderActor); });
    });
}

bool InProcessRealtime::require(State state, const char* operation) const {
    if (state_ == state) {
        return true;
    }
    eng::Log::warning(eng::cat("Realtime service: ", operation, " ignored while ", stateName(state_)));
    return false;
}

const char* InProcessRealtime::stateName(State state) {
    switch (state) {
    case State::Disconnected: return "disconnected";
    case State::Connecting: return "connecting";
    case State::ConnectedToMaster: return "connected to the master server";
    case State::Joining: return "joining a room";
    case State::InRoom: return "in a room";
    }
    return "in an unknown state";
}

void InProcessRealtime::arriveInRoom(RealtimeRoom room) {
    state_ = State::InRoom;
    room_ = std::move(room);
    refreshOwnMember();
    notify([](RealtimeListener& listener) { listener.joinedRoom(); });
}

void InProcessRealtime::refreshOwnMember() {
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

void InProcessRealtime::endConnection() {
    server_.leaveRoom(*this);
    linkBroken_ = false;
    state_ = State::Disconnected;
    room_.reset();
    ++connection_;
}

void InProcessRealtime::disconnectNow(RealtimeDisconnectCause cause) {
    endConnection();
    deliver([this, cause] { announceDisconnect(cause); }, true);
}

void InProcessRealtime::announceDisconnect(RealtimeDisconnectCause cause) {
    notify([cause](RealtimeListener& listener) { listener.disconnected(cause); });
}

void InProcessRealtime::deliver(std::function<void()> step, bool outlivesConnection) {
    std::weak_ptr<int> alive = alive_;
    int connection = connection_;
    eng::ServiceQueue::post([this, alive, connection, outlivesConnection, step = std::move(step)] {
        if (alive.expired() || (!outlivesConnection && connection != connection_)) {
            return;
        }
        step();
    });
}

void InProcessRealtime::notify(const std::function<void(RealtimeListener&)>& callback) {
    // A callback may add or remove listeners, or destroy the service.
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
