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
        RoomPeer* peer = nullptr;
        std::string nickname;
        RealtimeTable properties;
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
    const Place* placeOf(const RoomPeer& peer) const;
    static RealtimeMember describe(const Room& room, int actor, const RoomPeer* viewer);
    static RealtimeRoom describe(const Room& room, const RoomPeer& viewer);

    std::list<Room> rooms_; // oldest first
    std::unordered_map<const RoomPeer*, Place> placeOf_;
    int nextRoomId_ = 1;
};
