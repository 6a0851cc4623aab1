#pragma once

#include "services/rooms/RoomPeer.h"
#include "services/roomserver/RateLimit.h"
#include "services/roomserver/RoomServer.h"

#include <string>

// One client of the room server as the rooms see it: what it said in its hello, its limits, and
// the room notifications it is sent.
class RoomConnection : public RoomPeer {
  public:
    RoomConnection(RoomServer& server, RoomServer::ConnectionId id, const RoomServer::Limits& limits);

    RoomServer::ConnectionId id() const { return id_; }
    // Set by a valid hello; nothing else is handled before.
    bool greeted = false;
    std::string gameVersion;
    std::string nickname;
    RealtimeTable properties;
    RateLimit events;
    RateLimit roomWrites;
    RateLimit other;
    RateLimit strikes;
    bool closing = false; // closed for abuse; what it still sends is ignored

  private:
    void memberEntered(const RealtimeMember& member) override;
    void memberLeft(const RealtimeMember& member, int newMasterActor) override;
    void memberChanged(const RealtimeMember& member) override;
    void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) override;
    void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                      RealtimeDelivery delivery) override;
    void memberAway(const RealtimeMember& member, double graceSeconds) override;
    void memberBack(const RealtimeMember& member) override;

    RoomServer& server_;
    RoomServer::ConnectionId id_;
};
