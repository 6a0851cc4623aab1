/*
 * Keeps rooms in memory and tells the connected members when something in their room changes. Two
 * structures must agree: rooms_ holds the members by actor number, and placeOf_ maps each
 * connected peer to its room and actor. A member whose peer is null is a kept seat and has no
 * entry in placeOf_. Calls that change a room look the caller up there, update the state and then
 * notify the peers. Leaving, expiry and the broken link of a lone member all end in removeMember,
 * which also closes rooms and moves the master role.
 */
#include "services/rooms/RoomRegistry.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

RealtimeRoom RoomRegistry::createRoom(RoomPeer& creator, const std::string& nickname,
                                      const RealtimeTable& properties, int maxPlayers,
                                      const std::string& lobby) {
    // Both checks come before any change, so a refused call leaves the registry as it was.
    if (!validRoomSize(maxPlayers)) {
        throw std::invalid_argument(eng::cat("a room holds 1 to 255 players, not ", maxPlayers));
    }
    if (inRoom(creator)) {
        throw std::logic_error("a peer already in a room cannot create another");
    }
    auto room = rooms_.emplace(rooms_.end());
    room->id = nextRoomId_++;
    room->lobby = lobby;
    room->maxPlayers = maxPlayers;
    // A new room's nextActor is 1, so the creator gets actor 1 and masterActor goes from 0 to 1.
    // This must precede describe, which marks the master.
    room->masterActor = addMember(room, creator, nickname, properties);
    return describe(*room, creator);
}

std::optional<RealtimeRoom> RoomRegistry::joinRandomRoom(RoomPeer& joiner, const std::string& nickname,
                                                         const RealtimeTable& properties,
                                                         const std::string& lobby) {
    if (inRoom(joiner)) {
        throw std::logic_error("a peer already in a room cannot join another");
    }
    for (auto it = rooms_.begin(); it != rooms_.end(); ++it) {
        Room& room = *it;
        // Kept seats count as taken: with maxPlayers 4, three connected members and one kept seat
        // fill the room, so the absent member's place is not given away.
        if (room.lobby == lobby && static_cast<int>(room.members.size()) < room.maxPlayers) {
            int actor = addMember(it, joiner, nickname, properties);
            for (const auto& [other, member] : room.members) {
                if (other != actor && member.peer) {
                    // The newcomer is already stored, as describe needs. The receiving peer is
                    // passed as the viewer, so the newcomer is not marked local in what the others
                    // get.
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
    // Room and actor are copied out because erasing the entry invalidates place.
    auto room = place->second.room;
    int actor = place->second.actor;
    placeOf_.erase(place);
    removeMember(room, actor);
}

// Callers drop the member's placeOf_ entry first, as this function does not touch that map. When
// the room closes, the members left in it are kept seats without entries, so no Place is left
// pointing at the erased room.
void RoomRegistry::removeMember(std::list<Room>::iterator it, int actor) {
    Room& room = *it;
    // Described before the erase, while the member can still be looked up, so the master flag
    // shows the role it had on leaving.
    RealtimeMember leaver = describe(room, actor, nullptr);
    room.members.erase(actor);
    if (std::none_of(room.members.begin(), room.members.end(),
                     [](const auto& each) { return each.second.peer != nullptr; })) {
        // Nobody is left to wait for a kept seat.
        rooms_.erase(it);
        return;
    }
    // The map is ordered by actor number, so its first entry is the lowest: when master 2 leaves 3
    // and 5 behind, 3 takes over, even if its seat is only kept.
    if (room.masterActor == actor) {
        // The published services hand the master role to the lowest remaining actor number.
        room.masterActor = room.members.begin()->first;
    }
    for (const auto& [other, member] : room.members) {
        if (member.peer) {
            member.peer->memberLeft(leaver, room.masterActor);
        }
    }
}

std::string RoomRegistry::seatSecret(const RoomPeer& peer) const {
    const Place* place = placeOf(peer);
    return place ? place->room->members.at(place->actor).secret : std::string{};
}

bool RoomRegistry::holdSeat(RoomPeer& peer, double now, double until) {
    auto place = placeOf_.find(&peer);
    if (place == placeOf_.end()) {
        return false;
    }
    auto room = place->second.room;
    int actor = place->second.actor;
    placeOf_.erase(place);
    Member& kept = room->members.at(actor);
    // With a null peer the seat is skipped by the notifications and becomes visible to
    // expireSeats.
    kept.peer = nullptr;
    kept.keptUntil = until;
    bool othersPresent = false;
    for (const auto& [other, member] : room->members) {
        if (member.peer) {
            othersPresent = true;
            // Peers get the time left, not the deadline: now 100 and until 130 give 30.
            member.peer->memberAway(describe(*room, actor, member.peer), until - now);
        }
    }
    // With nobody else connected, removeMember drops this seat and closes the room, along with any
    // other kept seats in it.
    if (!othersPresent) {
        removeMember(room, actor);
    }
    return true;
}

RoomRegistry::Rejoin RoomRegistry::rejoinSeat(RoomPeer& peer, const std::string& roomName, int actor,
                                              const std::string& secret) {
    if (inRoom(peer)) {
        return {RejoinOutcome::AlreadyInRoom, std::nullopt, nullptr};
    }
    // The name is rebuilt the way describe builds it, so id 7 matches only "room-7".
    auto it = std::find_if(rooms_.begin(), rooms_.end(),
                           [&](const Room& room) { return eng::cat("room-", room.id) == roomName; });
    if (it == rooms_.end() || !it->members.contains(actor)) {
        return {RejoinOutcome::NoSuchSeat, std::nullopt, nullptr};
    }
    Member& seat = it->members.at(actor);
    // Compared in full whatever the first difference, so the time taken says nothing of the secret.
    bool match = seat.secret.size() == secret.size();
    unsigned char difference = 0;
    // XOR leaves bits set where two characters differ and OR gathers them, so difference stays 0
    // only when all of them match. Unequal lengths skip the loop, which keeps the indexing in
    // range.
    for (size_t i = 0; match && i < secret.size(); ++i) {
        difference |= static_cast<unsigned char>(seat.secret[i] ^ secret[i]);
    }
    if (!match || difference != 0) {
        return {RejoinOutcome::WrongSecret, std::nullopt, nullptr};
    }
    RoomPeer* replaced = seat.peer;
    // If the old peer kept its entry, its later leaveRoom or holdSeat would take the seat from the
    // new one. Once erased, those calls find no place and change nothing.
    if (replaced) {
        placeOf_.erase(replaced);
    }
    seat.peer = &peer;
    seat.keptUntil = 0;
    placeOf_[&peer] = Place{it, actor};
    for (const auto& [other, member] : it->members) {
        if (other != actor && member.peer) {
            member.peer->memberBack(describe(*it, actor, member.peer));
        }
    }
    return {RejoinOutcome::Rejoined, describe(*it, peer), replaced};
}

void RoomRegistry::expireSeats(double now) {
    for (auto it = rooms_.begin(); it != rooms_.end();) {
        auto next = std::next(it);
        // Actors are gathered first because removeMember erases from the map being walked.
        std::vector<int> expired;
        for (const auto& [actor, member] : it->members) {
            // The limit is inclusive: a seat kept until 130 goes when now is 130.
            if (!member.peer && member.keptUntil <= now) {
                expired.push_back(actor);
            }
        }
        // A room always has a member present (it closes with the last one), so this never closes it.
        for (int actor : expired) {
            // The master role can move more than once here. If seats 1 (master) and 2 expire while
            // 3 is connected, 3 first hears that 1 left with 2 as master, then that 2 left with 3
            // as master.
            removeMember(it, actor);
        }
        it = next;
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
    // Nickname and properties are replaced whole, unlike room properties, which are merged.
    changed.nickname = nickname;
    changed.properties = properties;
    for (const auto& [other, member] : room.members) {
        if (other != place->actor && member.peer) {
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
    for (const auto& [other, member] : room.members) {
        if (member.peer) {
            // Peers receive only the changes, not the merged table.
            member.peer->roomPropertiesChanged(changes, place->actor);
        }
    }
    return true;
}

bool RoomRegistry::raiseEvent(RoomPeer& sender, uint8_t code, const std::optional<RealtimeList>& content,
                              RealtimeDelivery delivery) {
    const Place* place = placeOf(sender);
    if (!place) {
        return false;
    }
    // Events are not stored, so a member whose seat is kept misses them and gets no copy on
    // rejoining.
    for (const auto& [other, member] : place->room->members) {
        if (other != place->actor && member.peer) {
            member.peer->eventArrived(code, content, place->actor, delivery);
        }
    }
    return true;
}

std::unordered_map<std::string, int> RoomRegistry::membersByLobby() const {
    std::unordered_map<std::string, int> counts;
    for (const Room& room : rooms_) {
        // A lobby's count starts at 0 on first use, so rooms of 3 and 2 members in one lobby give
        // 5. Lobbies without rooms do not appear.
        counts[room.lobby] += static_cast<int>(room.members.size());
    }
    return counts;
}

std::optional<RealtimeRoom> RoomRegistry::roomOf(const RoomPeer& viewer) const {
    const Place* place = placeOf(viewer);
    if (!place) {
        return std::nullopt;
    }
    return describe(*place->room, viewer);
}

const RoomRegistry::Place* RoomRegistry::placeOf(const RoomPeer& peer) const {
    auto found = placeOf_.find(&peer);
    return found == placeOf_.end() ? nullptr : &found->second;
}

int RoomRegistry::addMember(std::list<Room>::iterator room, RoomPeer& peer, const std::string& nickname,
                            const RealtimeTable& properties) {
    // Numbers are not reused within a room: if actor 2 leaves, the next to join becomes 3, so an
    // old number cannot come to mean somebody else.
    int actor = room->nextActor++;
    room->members.emplace(actor, Member{&peer, nickname, properties, newSecret()});
    // Rooms sit in a list, so the iterator stays valid while the room lives.
    placeOf_[&peer] = Place{room, actor};
    return actor;
}

RealtimeMember RoomRegistry::describe(const Room& room, int actor, const RoomPeer* viewer) {
    const Member& member = room.members.at(actor);
    // The test for a null viewer matters: without it a kept seat, whose peer is also null, would
    // be marked local.
    return RealtimeMember{actor, member.nickname, member.properties, actor == room.masterActor,
                          viewer && member.peer == viewer};
}

RealtimeRoom RoomRegistry::describe(const Room& room, const RoomPeer& viewer) {
    RealtimeRoom view{eng::cat("room-", room.id), room.maxPlayers, {}, room.properties};
    for (const auto& [actor, member] : room.members) {
        view.members.emplace(actor, describe(room, actor, &viewer));
    }
    return view;
}

std::string RoomRegistry::newSecret() {
    // 128 bits from the system's entropy source: guessing a seat's secret is out of reach.
    static std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string secret;
    // Four 32-bit words of eight digits give 32 characters. Digits come out lowest first, so a
    // word 0x1234abcd is written "dcba4321".
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = entropy();
        for (int nibble = 0; nibble < 8; ++nibble, bits >>= 4) {
            secret.push_back(kHex[bits & 0xF]);
        }
    }
    return secret;
}
