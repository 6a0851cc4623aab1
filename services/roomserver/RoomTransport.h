#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RoomMessages.h"

#include <cstdint>
#include <vector>

// What the room server needs of the network: send bytes to a connection, close one.
class RoomTransport {
  public:
    using ConnectionId = std::uint32_t;

    virtual ~RoomTransport() = default;
    virtual void send(ConnectionId connection, std::vector<std::uint8_t> packet,
                      RealtimeDelivery delivery) = 0;
    // The connection is gone once the transport says so (RoomServer::disconnected).
    virtual void close(ConnectionId connection, wire::CloseReason reason) = 0;
};
