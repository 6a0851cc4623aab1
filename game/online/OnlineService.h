#pragma once

#include <memory>
#include <string>

class RoomClient;
class RoomUplink;
struct RoomAddress;
class EmbeddedRoomServer;

// The realtime service of one run of the game: the room server named by --rooms (or
// BRASSFIELD_ROOMS), or by default the one on this machine (--local-rooms, else 127.0.0.1:5055),
// which the first game to go online starts inside itself, so two windows on one machine can play
// each other.
class OnlineService {
  public:
    static constexpr const char* kDefaultAddress = "127.0.0.1:5055";

    // Sets the service for the game to reach; none, with the reason in error, for a bad address.
    // An empty `localRooms` is the default address.
    static std::unique_ptr<OnlineService> create(const std::string& rooms, const std::string& localRooms,
                                                 std::string& error);
    // Sets a service that reaches no server: a replay's, whose connection plays the recording.
    static std::unique_ptr<OnlineService> offline(std::unique_ptr<RoomUplink> connection);
    ~OnlineService();

    RoomClient& client() { return *client_; }

  private:
    OnlineService() = default;
    static std::unique_ptr<OnlineService> withClient(const RoomAddress& address,
                                                     std::unique_ptr<RoomUplink> connection);
    void startLocalServer();

    std::unique_ptr<RoomClient> client_;
    std::unique_ptr<EmbeddedRoomServer> embedded_;
    bool tried_ = false;
};
