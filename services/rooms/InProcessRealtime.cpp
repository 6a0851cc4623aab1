/*
 * Plays the realtime service against a room server in the same process. A request changes the
 * server at once, but its answer is queued with deliver() and reaches this device's state and
 * listeners only when the queue is drained, as a network answer would. Notifications from the
 * server take the same path. A broken link is imitated by linkBroken_: between the drop and its
 * delivery, joins are left unanswered.
 */
#include "services/rooms/InProcessRealtime.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <cmath>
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

// Needs no connection: the name is kept here and handed to the server with the next join. The same
// goes for the player properties below.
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
    // The state stays at Joining with no answer to come; the disconnect already queued by
    // dropConnection() ends the wait.
    if (linkBroken_) {
        return;
    }
    if (auto room = server_.joinRandomRoom(*this, nickname_, properties_)) {
        deliver([this, room = std::move(*room)] { joined(room); });
        return;
    }
    deliver([this] {
        // The state goes back before the listeners are told, so a listener may ask for another
        // join from inside the callback and pass the state check.
        state_ = State::ConnectedToMaster;
        notify([](RealtimeListener& listener) {
            listener.joinRandomFailed(kJoinRandomNoMatchCode, "No match found");
        });
    });
}

void InProcessRealtime::openRoom(int maxPlayers) {
    if (linkBroken_) {
        return;
    }
    // createRoom runs while the lambda is being built, not when it is delivered, so the room
    // exists on the server before this device hears that it joined.
    deliver([this, room = server_.createRoom(*this, nickname_, properties_, maxPlayers)] { joined(room); });
}

void InProcessRealtime::rejoinRoom(const SeatTicket& ticket) {
    if (!require(State::ConnectedToMaster, "rejoinRoom")) {
        return;
    }
    state_ = State::Joining;
    if (linkBroken_) {
        return;
    }
    // The seat is claimed with the room, actor number and secret from the ticket. Only WrongSecret
    // gets its own message; every other failure is told as a seat no longer kept.
    auto result = server_.rejoinSeat(*this, ticket.room, ticket.actor, ticket.secret);
    if (result.room) {
        deliver([this, room = std::move(*result.room)] { joined(room); });
        return;
    }
    std::string reason = result.outcome == RoomRegistry::RejoinOutcome::WrongSecret
                             ? "the seat is not yours"
                             : "the seat is no longer kept";
    deliver([this, reason] {
        state_ = State::ConnectedToMaster;
        notify([&reason](RealtimeListener& listener) { listener.rejoinFailed(reason); });
    });
}

// Finds this device's actor number by its local mark; it stays 0 if no member carries one. The
// ticket is filled in first because applyJoined takes the room over, and its name could not be
// relied on after the move.
void InProcessRealtime::joined(RealtimeRoom room) {
    int actor = 0;
    for (const auto& [each, member] : room.members) {
        if (member.isLocal) {
            actor = each;
        }
    }
    seat_ = SeatTicket{room.name, actor, server_.seatSecret(*this), kSeatGraceSeconds};
    applyJoined(std::move(room));
}

void InProcessRealtime::setRoomProperties(const RealtimeTable& properties) {
    if (!require(State::InRoom, "setRoomProperties")) {
        return;
    }
    // This device sees its own change at once, without waiting for the server's notification.
    mergeInto(room_->properties, properties);
    server_.setRoomProperties(*this, properties);
}

void InProcessRealtime::raiseEvent(uint8_t code, const std::optional<RealtimeList>& content,
                                   RealtimeDelivery delivery) {
    if (!require(State::InRoom, "raiseEvent")) {
        return;
    }
    server_.raiseEvent(*this, code, content, delivery);
}

void InProcessRealtime::setServerTime(double seconds) {
    // Written as a negation so that NaN is refused too; infinity needs the second test. From 10, a
    // step to 10 is allowed and one to 9.5 throws.
    if (!(seconds >= time_) || !std::isfinite(seconds)) {
        throw std::invalid_argument(eng::cat("the service clock cannot go from ", time_, " to ", seconds));
    }
    time_ = seconds;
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
    // No room can be held yet, so there is no delay in noticing: the connection ends here and only
    // the callback is queued.
    if (state_ == State::Connecting) {
        // The answer to the connect never came.
        disconnectNow(cause);
        return;
    }
    // The server forgets this device now, so others see it leave right away, while its own state
    // stays as it was until the queued part runs. linkBroken_ must be set in between, or a join
    // made in that time would enter a room that the queued part then leaves.
    server_.leaveRoom(*this);
    linkBroken_ = true;
    deliver([this, cause] {
        leaveAndEnd();
        applyDisconnect(cause);
    });
}

void InProcessRealtime::memberEntered(const RealtimeMember& member) {
    // The member is captured by value because the lambda runs later, when the server's reference
    // may no longer be valid. The other notifications copy what they need in the same way.
    deliver([this, member] { applyMemberEntered(member); });
}

void InProcessRealtime::memberLeft(const RealtimeMember& member, int newMasterActor) {
    deliver([this, actor = member.actorNumber, newMasterActor] { applyMemberLeft(actor, newMasterActor); });
}

void InProcessRealtime::memberChanged(const RealtimeMember& member) {
    deliver([this, member] { applyMemberChanged(member); });
}

void InProcessRealtime::roomPropertiesChanged(const RealtimeTable& changed, int) {
    deliver([this, changed] { applyRoomProperties(changed); });
}

void InProcessRealtime::eventArrived(uint8_t code, const std::optional<RealtimeList>& content,
                                     int senderActor, RealtimeDelivery) {
    deliver([this, code, content, senderActor] { applyEvent(code, content, senderActor); });
}

void InProcessRealtime::memberAway(const RealtimeMember& member, double graceSeconds) {
    deliver([this, actor = member.actorNumber, graceSeconds] { applyMemberAway(actor, graceSeconds); });
}

void InProcessRealtime::memberBack(const RealtimeMember& member) {
    deliver([this, member] { applyMemberBack(member); });
}

// Clearing linkBroken_ here is what lets the next connection join rooms again; left set, its joins
// would get no answer.
void InProcessRealtime::leaveAndEnd() {
    server_.leaveRoom(*this);
    linkBroken_ = false;
    endConnection();
}

// The connection is over when this returns, but listeners hear of it through the queue. The
// callback is queued after endConnection(), so it belongs to the time after the connection.
void InProcessRealtime::disconnectNow(RealtimeDisconnectCause cause) {
    leaveAndEnd();
    deliver([this, cause] { applyDisconnect(cause); }, true);
}
