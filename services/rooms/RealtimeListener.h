#pragma once

#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <optional>
#include <string>

enum class RealtimeDisconnectCause {
    DisconnectByClient, // this device called disconnect
    ConnectFailed,      // the service could not be reached
    ConnectionLost,     // the link broke
    Timeout,            // the service stopped answering
    ServerDisconnect,   // the service closed the connection
};

// The code of joinRandomFailed when no room has a free place.
inline constexpr int kJoinRandomNoMatchCode = 32760;

// Receives the service's callbacks while registered with addCallbackTarget. Every callback runs on
// the main loop between frames, never inside a call to the service.
class RealtimeListener {
  public:
    virtual ~RealtimeListener() = default;

    virtual void connectedToMaster() {}
    virtual void joinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void joinedRoom() {}
    virtual void playerEnteredRoom(const RealtimeMember& /*member*/) {}
    // The member as it was last seen; the room no longer lists it, and the master flag has already
    // moved when the leaver was the master client.
    virtual void playerLeftRoom(const RealtimeMember& /*member*/) {}
    virtual void disconnected(RealtimeDisconnectCause /*cause*/) {}
    // Only the keys of one write, with their new values; the writer hears its own writes too.
    virtual void roomPropertiesUpdated(const RealtimeTable& /*changed*/) {}
    // content is empty when the event was raised without one (distinct from an empty list).
    virtual void eventReceived(uint8_t /*code*/, const std::optional<RealtimeList>& /*content*/,
                               int /*senderActor*/) {}

    // --- seats kept through a broken link ---
    // Another member's link broke; the server keeps its seat for graceSeconds, then it leaves
    // (playerLeftRoom).
    virtual void playerAway(const RealtimeMember& /*member*/, double /*graceSeconds*/) {}
    // A member that was away took its seat back.
    virtual void playerReturned(const RealtimeMember& /*member*/) {}
    // This device's link broke while in a room; the service tries to take the seat back for up to
    // graceSeconds: connectionResumed when it did, disconnected when it could not.
    virtual void connectionInterrupted(double /*graceSeconds*/) {}
    // The seat is back: the room copy is the server's again, properties included.
    virtual void connectionResumed() {}
    // The answer to rejoinRoom when the seat is gone or not this device's.
    virtual void rejoinFailed(const std::string& /*reason*/) {}
};
