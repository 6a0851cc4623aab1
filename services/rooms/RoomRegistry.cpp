/*
 * Runs rooms for connected peers: it places them, keeps their names and properties, and passes
 * changes and events on to the others. The state sits in two structures that must agree: the list
 * of rooms with their members, and an index from a peer to its room and actor number. addMember
 * fills both and leaveRoom clears both. A request finds its room through the index, changes the
 * room first and then calls the peers, before it returns, so they hear of a state that already
 * holds.
 */
#include "services/rooms/RoomRegistry.h"

#include "engine/core/Text.h"

#include <stdexcept>
#include <utility>

RealtimeRoom RoomRegistry::createRoom(RoomPeer& creator, const std::string& nickname,
                                      const RealtimeTable& properties, int maxPlayers,
                                      const std::string& lobby) {
    if (!validRoomSize(maxPlayers)) {
        throw std::invalid_argument(eng::cat("a room holds 1 to 255 players, not ", maxPlayers));
    }
    if (inRoom(creator)) {
        throw std::logic_error("a peer already in a room cannot create another");
    }
    // The checks come before the room is added, because rooms are erased only when their last
    // member leaves. A room added for a refused creator would stay in the list empty.
    auto room = rooms_.emplace(rooms_.end());
    room->id = nextRoomId_++;
    room->lobby = lobby;
    room->maxPlayers = maxPlayers;
    // nextActor starts at 1, so the creator gets number 1 and the master role with it.
    room->masterActor = addMember(room, creator, nickname, properties);
    return describe(*room, creator);
}

std::optional<RealtimeRoom> RoomRegistry::joinRandomRoom(RoomPeer& joiner, const std::string& nickname,
                                                         const RealtimeTable& properties,
                                                         const std::string& lobby) {
    if (inRoom(joiner)) {
        throw std::logic_error("a peer already in a room cannot join another");
    }
    // New rooms are appended, so a forward scan meets the oldest first. A room for 2 with 2
    // members fails 2 < 2 and is passed over.
    for (auto it = rooms_.begin(); it != rooms_.end(); ++it) {
        Room& room = *it;
        if (room.lobby == lobby && static_cast<int>(room.members.size()) < room.maxPlayers) {
            int actor = addMember(it, joiner, nickname, properties);
            // The joiner is already among the members here and is skipped; it learns of the room
            // from the returned view.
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

void RoomRegistry::leaveRoom(RoomPeer& peer) {
    auto place = placeOf_.find(&peer);
    if (place == placeOf_.end()) {
        return;
    }
    // Copied out before the erase, which destroys the Place they are read from.
    auto it = place->second.room;
    int actor = place->second.actor;
    placeOf_.erase(place);
    Room& room = *it;
    // Described while still a member, since describe looks the actor up with at(), which throws
    // once it is gone. The null viewer leaves it marked as not local.
    RealtimeMember leaver = describe(room, actor, nullptr);
    room.members.erase(actor);
    // The return also guards the lines below, which read the first member of the map.
    if (room.members.empty()) {
        rooms_.erase(it);
        return;
    }
    if (room.masterActor == actor) {
        // The published services hand the master role to the lowest remaining actor number.
        room.masterActor = room.members.begin()->first;
    }
    // The master is settled by now, so the remaining peers are told the same number. If 1 leads 1,
    // 2 and 3 and leaves, both others hear 2.
    for (const auto& [other, member] : room.members) {
        member.peer->memberLeft(leaver, room.masterActor);
    }
}

bool RoomRegistry::updateMember(RoomPeer& peer, const std::string& nickname,
                                const RealtimeTable& properties) {
    const Place* place = placeOf(peer);
    if (!place) {
        return false;
    }
    Room& room = *place->room;
    Member& changed = room.members.at(place->actor);
    // Both are replaced whole, not merged, so a caller must pass the full table.
    changed.nickname = nickname;
    changed.properties = properties;
    for (const auto& [other, member] : room.members) {
        if (other != place->actor) {
            member.peer->memberChanged(describe(room, place->actor, member.peer));
        }
    }
    return true;
}

bool RoomRegistry::setRoomProperties(RoomPeer& writer, const RealtimeTable& changes) {
    const Place* place = placeOf(writer);
    if (!place) {
        return false;
    }
    Room& room = *place->room;
    mergeInto(room.properties, changes);
    // Peers get just the changes, not the merged table. The writer is included, unlike in
    // raiseEvent.
    for (const auto& [other, member] : room.members) {
        member.peer->roomPropertiesChanged(changes, place->actor);
    }
    return true;
}

bool RoomRegistry::raiseEvent(RoomPeer& sender, uint8_t code, const std::optional<RealtimeList>& content,
                              RealtimeDelivery delivery) {
    const Place* place = placeOf(sender);
    if (!place) {
        return false;
    }
    // place points into placeOf_ and the loop walks the members, so a receiver that left the room
    // from inside eventArrived would break both.
    for (const auto& [other, member] : place->room->members) {
        if (other != place->actor) {
            member.peer->eventArrived(code, content, place->actor, delivery);
        }
    }
    return true;
}

std::optional<RealtimeRoom> RoomRegistry::roomOf(const RoomPeer& viewer) const {
    const Place* place = placeOf(viewer);
    if (!place) {
        return std::nullopt;
    }
    return describe(*place->room, viewer);
}

// Null outside a room. The pointer stays valid while other peers come and go, but not past the
// erase of this peer's own entry.
const RoomRegistry::Place* RoomRegistry::placeOf(const RoomPeer& peer) const {
    auto found = placeOf_.find(&peer);
    return found == placeOf_.end() ? nullptr : &found->second;
}

int RoomRegistry::addMember(std::list<Room>::iterator room, RoomPeer& peer, const std::string& nickname,
                            const RealtimeTable& properties) {
    // Numbers only count up within a room: if 2 leaves a room of 1 and 2, the next to join is 3,
    // so an old number never points to a newcomer.
    int actor = room->nextActor++;
    // The peer is held by bare pointer, so it must leave the room before it is destroyed.
    room->members.emplace(actor, Member{&peer, nickname, properties});
    // Rooms sit in a list, so the iterator stays valid while the room lives.
    placeOf_[&peer] = Place{room, actor};
    return actor;
}

RealtimeMember RoomRegistry::describe(const Room& room, int actor, const RoomPeer* viewer) {
    const Member& member = room.members.at(actor);
    return RealtimeMember{actor, member.nickname, member.properties, actor == room.masterActor,
                          member.peer == viewer};
}

RealtimeRoom RoomRegistry::describe(const Room& room, const RoomPeer& viewer) {
    RealtimeRoom view{eng::cat("room-", room.id), room.maxPlayers, {}, room.properties};
    for (const auto& [actor, member] : room.members) {
        view.members.emplace(actor, describe(room, actor, &viewer));
    }
    return view;
}
