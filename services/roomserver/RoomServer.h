#pragma once

#include "services/rooms/RoomMessages.h"
#include "services/rooms/RoomRegistry.h"
#include "services/roomserver/RoomTransport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

class DirectorySeats;
class RoomConnection;
class RoomDirectory;

// The rules of brassfield-rooms, apart from the network: each connection says hello, then meets
// others in rooms of its game version. The server stamps the sender of every event and write
// itself, a connection reaches only its own room, and size and rate limits hold for everything a
// client sends. A malformed, oversized or flooding packet is dropped; a connection that keeps at it
// is closed. Nothing a client sends can stop the server.
class RoomServer {
  public:
    using ConnectionId = RoomTransport::ConnectionId;
    using Clock = std::function<double()>; // seconds, never going back

    struct Limits {
        double eventsPerSecond = 1200; // a turn streams the ball and ten units 50 times a second
        double eventBurst = 2400;
        double roomWritesPerSecond = 20;
        double roomWriteBurst = 40;
        double otherPerSecond = 20; // joins, nicknames, player properties, pings
        double otherBurst = 40;
        double strikesPerSecond = 1; // forgiven malformed or refused packets
        double strikeBurst = 20;
        // How long the seat of a member whose link broke is kept for it to come back to.
        double seatGraceSeconds = 30;
    };

    RoomServer(RoomTransport& transport, Clock clock, Limits limits);
    RoomServer(RoomTransport& transport, Clock clock);
    ~RoomServer();

    void connected(ConnectionId connection);
    void received(ConnectionId connection, std::span<const std::uint8_t> packet);
    // How the transport saw a connection end.
    enum class Ending {
        Left,   // the client said goodbye, or the server closed it: its seat is given up
        Broken, // the link went silent: its seat is kept for seatGraceSeconds
    };
    // Leaves the connection's room, or keeps its seat; the others hear of it.
    void disconnected(ConnectionId connection, Ending ending = Ending::Left);
    // Gives up the kept seats whose time ran out and, when matchmaking is shared, keeps this server
    // in the directory; the transport calls it often.
    void tick();

    // Shares matchmaking with every server of the directory (brassfield-rooms --redis).
    void shareMatchmaking(std::unique_ptr<RoomDirectory> directory);

    double time() const { return clock_(); }
    const RoomRegistry& rooms() const { return rooms_; }

  private:
    friend class RoomConnection;

    void handle(RoomConnection& from, const wire::ClientMessage& message);
    void rejoin(RoomConnection& from, const wire::Rejoin& request);
    // Joined, then the seat's ticket.
    void sendJoined(RoomConnection& to, RealtimeRoom room);
    void strike(RoomConnection& from, const char* why);
    void refuse(RoomConnection& from, wire::Refusal reason, const std::string& message);
    void sendTo(RoomConnection& to, const wire::ServerMessage& message,
                RealtimeDelivery delivery = RealtimeDelivery::Reliable);
    void answerJoin(RoomConnection& to, std::optional<RealtimeRoom> room);

    RoomTransport& transport_;
    Clock clock_;
    Limits limits_;
    RoomRegistry rooms_;
    std::unordered_map<ConnectionId, std::unique_ptr<RoomConnection>> connections_;
    std::unique_ptr<DirectorySeats> seats_; // declared last: it leaves the directory first
};
