/*
 * Each action goes straight to the shared RoomRegistry with this object as the peer, and whatever
 * the registry reports back lands in two logs the script can read. No room state is cached here:
 * the room, the actor number and the master role are worked out from a fresh view on each call.
 * Nickname and properties are kept locally, so they outlast a room and go along with the next host
 * or join.
 */
#include "services/rooms/ScriptedRemote.h"

#include <limits>
#include <stdexcept>
#include <string>

ScriptedRemote::ScriptedRemote(RoomRegistry& server) : server_(server) {}

void ScriptedRemote::setNickname(const std::string& nickname) {
    nickname_ = nickname;
    server_.updateMember(*this, nickname_, properties_);
}

void ScriptedRemote::setPlayerProperties(const RealtimeTable& properties) {
    // The registry is handed the whole merged set, not just the entries passed in.
    mergeInto(properties_, properties);
    server_.updateMember(*this, nickname_, properties_);
}

void ScriptedRemote::hostRoom(int maxPlayers) {
    requireNoRoom("host a room");
    server_.createRoom(*this, nickname_, properties_, maxPlayers);
}

bool ScriptedRemote::joinRandomRoom() {
    requireNoRoom("join a room");
    return server_.joinRandomRoom(*this, nickname_, properties_).has_value();
}

void ScriptedRemote::leaveRoom() {
    requireRoom("leave a room");
    server_.leaveRoom(*this);
}

void ScriptedRemote::loseLink(double graceSeconds) {
    requireRoom("lose its link");
    // The ticket has to be filled before holdSeat, while the registry still knows this peer as a
    // seated member; room() may be dereferenced because requireRoom has just passed.
    keptSeat_ = SeatTicket{room()->name, actorNumber(), server_.seatSecret(*this), graceSeconds};
    server_.holdSeat(*this, 0, graceSeconds);
}

void ScriptedRemote::takeSeatBack() {
    if (!keptSeat_) {
        throw std::logic_error("the scripted remote has no kept seat to take back");
    }
    auto result = server_.rejoinSeat(*this, keptSeat_->room, keptSeat_->actor, keptSeat_->secret);
    // The ticket is dropped only after the call that reads it, but before the outcome is checked,
    // so a refused attempt uses it up too and a second call throws for want of a kept seat.
    keptSeat_.reset();
    if (result.outcome != RoomRegistry::RejoinOutcome::Rejoined) {
        throw std::logic_error("the scripted remote's seat was no longer kept");
    }
}

void ScriptedRemote::giveUpSeat() {
    if (!keptSeat_) {
        throw std::logic_error("the scripted remote has no kept seat to give up");
    }
    keptSeat_.reset();
    // Infinity lies past every finite deadline, so the script need not wait out the grace.
    server_.expireSeats(std::numeric_limits<double>::infinity());
}

void ScriptedRemote::raiseEvent(uint8_t code, const std::optional<RealtimeList>& content) {
    requireRoom("raise an event");
    server_.raiseEvent(*this, code, content);
}

void ScriptedRemote::setRoomProperties(const RealtimeTable& properties) {
    requireRoom("set room properties");
    server_.setRoomProperties(*this, properties);
}

std::optional<RealtimeRoom> ScriptedRemote::room() const {
    return server_.roomOf(*this);
}

int ScriptedRemote::actorNumber() const {
    auto view = room();
    if (!view) {
        return 0;
    }
    for (const auto& [actor, member] : view->members) {
        if (member.isLocal) {
            return actor;
        }
    }
    return 0;
}

bool ScriptedRemote::isMasterClient() const {
    auto view = room();
    // The pointer leads into view, which therefore has to stay alive until the return.
    const RealtimeMember* master = view ? view->masterClient() : nullptr;
    return master && master->isLocal;
}

void ScriptedRemote::clearLogs() {
    events_.clear();
    propertyUpdates_.clear();
}

void ScriptedRemote::roomPropertiesChanged(const RealtimeTable& changed, int writerActor) {
    propertyUpdates_.push_back({changed, writerActor});
}

void ScriptedRemote::eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                                  RealtimeDelivery) {
    events_.push_back({code, content, senderActor});
}

void ScriptedRemote::requireRoom(const char* action) const {
    if (!inRoom()) {
        throw std::logic_error(std::string("the scripted remote must be in a room to ") + action);
    }
}

void ScriptedRemote::requireNoRoom(const char* action) const {
    if (inRoom()) {
        throw std::logic_error(std::string("the scripted remote is already in a room and cannot ") + action);
    }
}
