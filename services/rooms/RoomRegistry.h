#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"
#include "services/rooms/RoomPeer.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

// The rooms of a room service: actor numbers, one master client, merged properties, events to
// everyone but the sender. Each peer is in at most one room; a room goes away with its last member.
// Rooms live in lobbies (the game version), so players of different versions never meet.
// Both the in-process service and the network server keep their rooms here; the sender of every
// event and write is the peer that made the call, never a number it names.
class RoomRegistry {
  public:
    static constexpr bool validRoomSize(int maxPlayers) { return maxPlayers >= 1 && maxPlayers <= 255; }

    // The creator becomes actor 1 and master client. Returns the creator's view of the room.
    // Throws std::invalid_argument for a bad size and std::logic_error for a peer already in a room.
    RealtimeRoom createRoom(RoomPeer& creator, const std::string& nickname, const RealtimeTable& properties,
                            int maxPlayers, const std::string& lobby = {});
    // Joins the oldest room of the lobby with a free place; none when there is no such room.
    // Throws std::logic_error for a peer already in a room.
    std::optional<RealtimeRoom> joinRandomRoom(RoomPeer& joiner, const std::string& nickname,
                                               const RealtimeTable& properties,
                                               const std::string& lobby = {});
    // Does nothing for a peer outside a room.
    void leaveRoom(RoomPeer& peer);

    // --- seats kept through a broken link ---
    // The secret that proves a later connection is this member; only the member is ever told it.
    // Empty for a peer outside a room.
    std::string seatSecret(const RoomPeer& peer) const;
    // The peer's link broke: its member stays in the room (same actor, same master role) without a
    // peer until `until`, and the others hear memberAway. A member alone in its room just leaves.
    // False for a peer outside a room.
    bool holdSeat(RoomPeer& peer, double now, double until);
    enum class RejoinOutcome { Rejoined, NoSuchSeat, WrongSecret, AlreadyInRoom };
    struct Rejoin {
        RejoinOutcome outcome = RejoinOutcome::NoSuchSeat;
        std::optional<RealtimeRoom> room; // the rejoiner's view when rejoined
        RoomPeer* replaced = nullptr;     // the seat's earlier peer, whose link had not been noticed broken
    };
    // Puts the peer back into the seat of actor in roomName when secret is that seat's, whether the
    // seat is kept or still held by a link that has not been noticed broken (that peer is replaced
    // and should be closed). The other members hear memberBack.
    Rejoin rejoinSeat(RoomPeer& peer, const std::string& roomName, int actor, const std::string& secret);
    // Every kept seat whose time ran out is given up, as if its member had left.
    void expireSeats(double now);

    // --- servers sharing matchmaking ---
    // Members of the rooms of each lobby, kept seats included.
    std::unordered_map<std::string, int> membersByLobby() const;

    // The functions below return false and do nothing for a peer outside a room.
    bool updateMember(RoomPeer& peer, const std::string& nickname, const RealtimeTable& properties);
    bool setRoomProperties(RoomPeer& writer, const RealtimeTable& changes);
    bool raiseEvent(RoomPeer& sender, uint8_t code, const std::optional<RealtimeList>& content,
                    RealtimeDelivery delivery = RealtimeDelivery::Reliable);

    // The room as the viewer sees it: its own member is marked local.
    std::optional<RealtimeRoom> roomOf(const RoomPeer& viewer) const;
    bool inRoom(const RoomPeer& peer) const { return placeOf_.contains(&peer); }
    size_t roomCount() const { return rooms_.size(); }

  private:
    struct Member {
        RoomPeer* peer = nullptr; // none while the seat is kept
        std::string nickname;
        RealtimeTable properties;
        std::string secret;
        double keptUntil = 0;
    };
    struct Room {
        int id = 0;
        std::string lobby;
        int maxPlayers = 0;
        int nextActor = 1;
        int masterActor = 0;
        std::map<int, Member> members;
        RealtimeTable properties;
    };
    struct Place {
        std::list<Room>::iterator room;
        int actor = 0;
    };

    int addMember(std::list<Room>::iterator room, RoomPeer& peer, const std::string& nickname,
                  const RealtimeTable& properties);
    void removeMember(std::list<Room>::iterator room, int actor);
    static std::string newSecret();
    const Place* placeOf(const RoomPeer& peer) const;
    static RealtimeMember describe(const Room& room, int actor, const RoomPeer* viewer);
    static RealtimeRoom describe(const Room& room, const RoomPeer& viewer);

    std::list<Room> rooms_; // oldest first
    std::unordered_map<const RoomPeer*, Place> placeOf_;
    int nextRoomId_ = 1;
};
