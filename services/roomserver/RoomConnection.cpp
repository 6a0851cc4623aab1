/*
 * Translates what a room tells its member into wire messages for one client. The rooms call these
 * overrides through RoomPeer, and each packs its arguments and passes them to the server's sendTo
 * with this connection as the target.
 */
#include "services/roomserver/RoomConnection.h"

// All four buckets start full, so a new client may use its whole burst at once.
RoomConnection::RoomConnection(RoomServer& server, RoomServer::ConnectionId id,
                               const RoomServer::Limits& limits)
    : events(limits.eventsPerSecond, limits.eventBurst),
      roomWrites(limits.roomWritesPerSecond, limits.roomWriteBurst),
      other(limits.otherPerSecond, limits.otherBurst), strikes(limits.strikesPerSecond, limits.strikeBurst),
      server_(server), id_(id) {}

void RoomConnection::memberEntered(const RealtimeMember& member) {
    server_.sendTo(*this, wire::MemberEntered{member});
}

void RoomConnection::memberLeft(const RealtimeMember& member, int newMasterActor) {
    server_.sendTo(*this, wire::MemberLeft{member.actorNumber, newMasterActor});
}

void RoomConnection::memberChanged(const RealtimeMember& member) {
    server_.sendTo(*this, wire::MemberChanged{member});
}

// The message takes the writer before the table, the reverse of the parameters here.
void RoomConnection::roomPropertiesChanged(const RealtimeTable& changed, int writerActor) {
    server_.sendTo(*this, wire::RoomPropertiesChanged{writerActor, changed});
}

// Alone in passing a delivery on; the other notifications use sendTo's default.
void RoomConnection::eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                                  RealtimeDelivery delivery) {
    server_.sendTo(*this, wire::EventArrived{code, senderActor, content}, delivery);
}

void RoomConnection::memberAway(const RealtimeMember& member, double graceSeconds) {
    server_.sendTo(*this, wire::MemberAway{member.actorNumber, graceSeconds});
}

void RoomConnection::memberBack(const RealtimeMember& member) {
    server_.sendTo(*this, wire::MemberBack{member});
}
