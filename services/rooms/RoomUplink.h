#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeListener.h"
#include "services/rooms/RoomMessages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RoomAddress {
    std::string host = "127.0.0.1";
    std::uint16_t port = 5055;
};

// What reaches a room client over one of its links.
struct RoomInbound {
    int session = 0;                            // the link's number; what an older link sends is dropped
    std::optional<wire::ServerMessage> message; // none: the link ended
    RealtimeDisconnectCause cause = RealtimeDisconnectCause::ConnectionLost;
};

// The way a room client reaches its server: links over the network, or a recording played back.
// The client reads the clock and the round trip only through it, so a recording of what it
// answered repeats the client's every decision.
class RoomUplink {
  public:
    using Report = std::function<void(RoomInbound)>;

    virtual ~RoomUplink() = default;

    // A new link, in place of any open one; what arrives on it is reported from any thread.
    virtual void open(const RoomAddress& address, int session, Report report) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // Dropped when no link is open.
    virtual void send(std::vector<std::uint8_t> packet, RealtimeDelivery delivery) = 0;
    // A monotonic clock in seconds.
    virtual double steadySeconds() = 0;
    // The open link's round trip in milliseconds.
    virtual int roundTripMs() = 0;
};
