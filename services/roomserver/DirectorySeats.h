#pragma once

#include "services/rooms/RoomMessages.h"
#include "services/rooms/RoomRegistry.h"
#include "services/roomserver/RoomDirectory.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

// Seating on a server that shares matchmaking with others through a RoomDirectory. Every seat is
// handed out by the directory, so a room is never matched twice across servers; when no room
// waits, join-random opens one itself on the least-loaded server (rather than failing and letting
// each client open its own, which leaves two clients that fail together waiting alone). A room of
// the directory that lives here is a room of the local registry whose lobby is the game version
// and the directory's id, so a join lands in exactly that room.
class DirectorySeats {
  public:
    // Joined here, sent to another server, or neither (no seat could be had).
    struct Outcome {
        std::optional<RealtimeRoom> joined;
        std::optional<wire::Redirect> redirect;
    };

    DirectorySeats(RoomRegistry& rooms, std::unique_ptr<RoomDirectory> directory);
    ~DirectorySeats(); // the server and its rooms leave the directory

    Outcome joinRandom(RoomPeer& peer, const std::string& nickname, const RealtimeTable& properties,
                       const std::string& gameVersion);
    Outcome takeSeat(RoomPeer& peer, const std::string& nickname, const RealtimeTable& properties,
                     const std::string& gameVersion, const std::string& token);
    // A room here that join-random on any server can find.
    RealtimeRoom createRoom(RoomPeer& creator, const std::string& nickname, const RealtimeTable& properties,
                            int maxPlayers, const std::string& gameVersion);
    // After the peer has left its room of the registry, or its seat is kept there.
    void left(const RoomPeer& peer);
    // Keeps this server in the directory and the directory told of every room whose count changed
    // (kept seats whose grace ran out); call often, it beats when due.
    void tick(double now, int load);
    // The registry's name of a room the directory names (rooms are shown by the directory's id).
    std::string registryName(const std::string& shown) const;

  private:
    struct LocalRoom {
        std::string lobby; // of the registry
        std::string registryName;
        int members = 0; // as the directory was last told
    };

    Outcome seatHere(RoomPeer& peer, const std::string& nickname, const RealtimeTable& properties,
                     const std::string& room, const std::string& gameVersion, int size);
    static std::string lobbyOf(const std::string& gameVersion, const std::string& room);
    // Tells the directory how many seats of the room are taken now; forgets a room left empty.
    void sync(std::unordered_map<std::string, LocalRoom>::iterator room,
              const std::unordered_map<std::string, int>& counts);

    RoomRegistry& rooms_;
    std::unique_ptr<RoomDirectory> directory_;
    std::unordered_map<std::string, LocalRoom> local_;        // by directory id
    std::unordered_map<const RoomPeer*, std::string> roomOf_; // directory id of each seated peer
    double nextBeat_ = 0;
    bool reachable_ = true;
};
