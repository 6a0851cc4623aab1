/*
 * Keeps the rooms of the in-process service and tells their members about changes by calling the
 * peers directly, inside the request that caused the change. A request finds the peer's room by
 * scanning for its address, changes the room first and then walks the members to notify them, so a
 * peer calling back from there could change the map being walked. Views handed out are copies
 * built by describe, which works out the master and local flags for the one who will read them.
 */
#include "services/rooms/InProcessRoomServer.h"

#include "engine/core/Text.h"

#include <cmath>
#include <stdexcept>
#include <utility>

RealtimeRoom InProcessRoomServer::createRoom(InProcessPeer& creator, const std::string& nickname,
                                             const RealtimeTable& properties, int maxPlayers) {
    // Both checks come before the room is added, so a refused call leaves the list unchanged.
    if (!validRoomSize(maxPlayers)) {
        throw std::invalid_argument(eng::cat("a room holds 1 to 255 players, not ", maxPlayers));
    }
    if (roomOfPeer(creator)) {
        throw std::logic_error("a peer already in a room cannot create another");
    }
    Room& room = rooms_.emplace_back();
    room.id = nextRoomId_++;
    room.maxPlayers = maxPlayers;
    // Numbering starts at 1 in a new room, so the creator gets actor 1; the role is set before
    // describe reads it.
    room.masterActor = addMember(room, creator, nickname, properties);
    return describe(room, creator);
}

std::optional<RealtimeRoom> InProcessRoomServer::joinRandomRoom(InProcessPeer& joiner,
                                                                const std::string& nickname,
                                                                const RealtimeTable& properties) {
    if (roomOfPeer(joiner)) {
        throw std::logic_error("a peer already in a room cannot join another");
    }
    for (Room& room : rooms_) {
        if (static_cast<int>(room.members.size()) < room.maxPlayers) {
            int actor = addMember(room, joiner, nickname, properties);
            // The joiner is already in the map, so it is skipped here and learns of the room from
            // the returned view.
            for (const auto& [other, member] : room.members) {
                if (other != actor) {
                    member.peer->memberEntered(describe(room, actor, member.peer));
                }
            }
            return describe(room, joiner);
        }
    }
    return std::nullopt;
}

void InProcessRoomServer::leaveRoom(InProcessPeer& peer) {
    for (auto it = rooms_.begin(); it != rooms_.end(); ++it) {
        int actor = actorOf(*it, peer);
        if (actor == 0) {
            continue;
        }
        Room& room = *it;
        // Described before the erase, while the entry and its master flag still exist; a null
        // viewer matches no member, so isLocal is false.
        RealtimeMember leaver = describe(room, actor, nullptr);
        room.members.erase(actor);
        // Erasing the room invalidates both room and it, so the function returns at once. An empty
        // map would also have no first member to promote.
        if (room.members.empty()) {
            rooms_.erase(it);
            return;
        }
        // With actors 1, 2 and 3, the loss of master 1 makes 2 the master, while the loss of 3
        // changes nothing. Settled before the loop so that the others are told the new master.
        if (room.masterActor == actor) {
            // The published services hand the master role to the lowest remaining actor number.
            room.masterActor = room.members.begin()->first;
        }
        for (const auto& [other, member] : room.members) {
            member.peer->memberLeft(leaver, room.masterActor);
        }
        return;
    }
}

bool InProcessRoomServer::updateMember(InProcessPeer& peer, const std::string& nickname,
                                       const RealtimeTable& properties) {
    Room* room = roomOfPeer(peer);
    if (!room) {
        return false;
    }
    int actor = actorOf(*room, peer);
    Member& changed = room->members.at(actor);
    changed.nickname = nickname;
    // Replaces the old table instead of merging into it, so callers pass the complete set.
    changed.properties = properties;
    for (const auto& [other, member] : room->members) {
        if (other != actor) {
            member.peer->memberChanged(describe(*room, actor, member.peer));
        }
    }
    return true;
}

bool InProcessRoomServer::setRoomProperties(InProcessPeer& writer, const RealtimeTable& changes) {
    Room* room = roomOfPeer(writer);
    if (!room) {
        return false;
    }
    mergeInto(room->properties, changes);
    int actor = actorOf(*room, writer);
    for (const auto& [other, member] : room->members) {
        member.peer->roomPropertiesChanged(changes, actor);
    }
    return true;
}

bool InProcessRoomServer::raiseEvent(InProcessPeer& sender, uint8_t code,
                                     const std::optional<RealtimeList>& content) {
    Room* room = roomOfPeer(sender);
    if (!room) {
        return false;
    }
    int actor = actorOf(*room, sender);
    for (const auto& [other, member] : room->members) {
        // A sender alone in its room reaches nobody, and the call still returns true.
        if (other != actor) {
            member.peer->eventArrived(code, content, actor);
        }
    }
    return true;
}

std::optional<RealtimeRoom> InProcessRoomServer::roomOf(const InProcessPeer& viewer) const {
    const Room* room = roomOfPeer(viewer);
    if (!room) {
        return std::nullopt;
    }
    return describe(*room, viewer);
}

void InProcessRoomServer::setTime(double seconds) {
    if (!(seconds >= time_) || !std::isfinite(seconds)) {
        throw std::invalid_argument(eng::cat("the service clock cannot go from ", time_, " to ", seconds));
    }
    time_ = seconds;
}

void InProcessRoomServer::advanceTime(double seconds) {
    setTime(time_ + seconds);
}

InProcessRoomServer::Room* InProcessRoomServer::roomOfPeer(const InProcessPeer& peer) {
    return const_cast<Room*>(std::as_const(*this).roomOfPeer(peer));
}

const InProcessRoomServer::Room* InProcessRoomServer::roomOfPeer(const InProcessPeer& peer) const {
    // The first match is enough, since createRoom and joinRandomRoom refuse a peer that already
    // has a room.
    for (const Room& room : rooms_) {
        if (actorOf(room, peer) != 0) {
            return &room;
        }
    }
    return nullptr;
}

// Peers are told apart by address. 0 means not in this room, which no member can have because
// numbering starts at 1.
int InProcessRoomServer::actorOf(const Room& room, const InProcessPeer& peer) {
    for (const auto& [actor, member] : room.members) {
        if (member.peer == &peer) {
            return actor;
        }
    }
    return 0;
}

int InProcessRoomServer::addMember(Room& room, InProcessPeer& peer, const std::string& nickname,
                                   const RealtimeTable& properties) {
    // The counter only rises: when actor 2 leaves a room of two, the next to join is 3, not 2
    // again.
    int actor = room.nextActor++;
    room.members.emplace(actor, Member{&peer, nickname, properties});
    return actor;
}

RealtimeMember InProcessRoomServer::describe(const Room& room, int actor, const InProcessPeer* viewer) {
    const Member& member = room.members.at(actor);
    return RealtimeMember{actor, member.nickname, member.properties, actor == room.masterActor,
                          member.peer == viewer};
}

RealtimeRoom InProcessRoomServer::describe(const Room& room, const InProcessPeer& viewer) {
    RealtimeRoom view{eng::cat("room-", room.id), room.maxPlayers, {}, room.properties};
    for (const auto& [actor, member] : room.members) {
        view.members.emplace(actor, describe(room, actor, &viewer));
    }
    return view;
}
