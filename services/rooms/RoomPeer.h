#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <optional>

// A device connected to a room registry. The registry calls these while it handles a request, so
// a peer must not call back into the registry from them.
class RoomPeer {
  public:
    virtual ~RoomPeer() = default;

    virtual void memberEntered(const RealtimeMember& member) = 0;
    // newMasterActor is the room's master client after the member left.
    virtual void memberLeft(const RealtimeMember& member, int newMasterActor) = 0;
    // Another member changed its nickname or player properties.
    virtual void memberChanged(const RealtimeMember& member) = 0;
    // Also sent to the writer.
    virtual void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) = 0;
    virtual void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                              RealtimeDelivery delivery) = 0;

    // Another member's link broke; its seat is kept for graceSeconds.
    virtual void memberAway(const RealtimeMember& member, double graceSeconds) = 0;
    // A member took its kept seat back (or replaced a link that had not yet been noticed broken).
    virtual void memberBack(const RealtimeMember& member) = 0;
};
