#pragma once

#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <optional>

// A device connected to the in-process room server. The server calls these while it handles a
// request, so a peer must not call back into the server from them.
class InProcessPeer {
  public:
    virtual ~InProcessPeer() = default;

    virtual void memberEntered(const RealtimeMember& member) = 0;
    // newMasterActor is the room's master client after the member left.
    virtual void memberLeft(const RealtimeMember& member, int newMasterActor) = 0;
    // Another member changed its nickname or player properties.
    virtual void memberChanged(const RealtimeMember& member) = 0;
    // Also sent to the writer.
    virtual void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) = 0;
    virtual void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor) = 0;
};
