#pragma once

#include "services/rooms/InProcessPeer.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>

// The rooms and the clock of the in-process service: actor numbers, one master client, merged
// properties, events to everyone but the sender. Each peer is in at most one room; a room goes
// away with its last member.
class InProcessRoomServer {
  public:
    static constexpr bool validRoomSize(int maxPlayers) { return maxPlayers >= 1 && maxPlayers <= 255; }

    // The creator becomes actor 1 and master client. Returns the creator's view of the room.
    RealtimeRoom createRoom(InProcessPeer& creator, const std::string& nickname,
                            const RealtimeTable& properties, int maxPlayers);
    // Joins the oldest room with a free place; none when there is no such room.
    std::optional<RealtimeRoom> joinRandomRoom(InProcessPeer& joiner, const std::string& nickname,
                                               const RealtimeTable& properties);
    // Does nothing for a peer outside a room.
    void leaveRoom(InProcessPeer& peer);

    // The functions below return false and do nothing for a peer outside a room.
    bool updateMember(InProcessPeer& peer, const std::string& nickname, const RealtimeTable& properties);
    bool setRoomProperties(InProcessPeer& writer, const RealtimeTable& changes);
    bool raiseEvent(InProcessPeer& sender, uint8_t code, const std::optional<RealtimeList>& content);

    // The room as the viewer sees it: its own member is marked local.
    std::optional<RealtimeRoom> roomOf(const InProcessPeer& viewer) const;

    double time() const { return time_; }
    // Both throw std::invalid_argument when the clock would go backwards or stop being a number.
    void setTime(double seconds);
    void advanceTime(double seconds);

  private:
    struct Member {
        InProcessPeer* peer = nullptr;
        std::string nickname;
        RealtimeTable properties;
    };
    struct Room {
        int id = 0;
        int maxPlayers = 0;
        int nextActor = 1;
        int masterActor = 0;
        std::map<int, Member> members;
        RealtimeTable properties;
    };

    Room* roomOfPeer(const InProcessPeer& peer);
    const Room* roomOfPeer(const InProcessPeer& peer) const;
    static int actorOf(const Room& room, const InProcessPeer& peer);
    int addMember(Room& room, InProcessPeer& peer, const std::string& nickname,
                  const RealtimeTable& properties);
    static RealtimeMember describe(const Room& room, int actor, const InProcessPeer* viewer);
    static RealtimeRoom describe(const Room& room, const InProcessPeer& viewer);

    std::list<Room> rooms_; // oldest first
    int nextRoomId_ = 1;
    double time_ = 0;
};
