#pragma once

#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"
#include "services/rooms/RoomPeer.h"
#include "services/rooms/RoomRegistry.h"
#include "services/rooms/SeatTicket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The other device of an in-process service, driven by a test script. It acts on the room server
// at once and keeps a log of what reached it. Script mistakes (raising an event outside a room,
// joining while in one) throw std::logic_error, so a broken script fails loudly.
class ScriptedRemote : private RoomPeer {
  public:
    struct ReceivedEvent {
        uint8_t code = 0;
        std::optional<RealtimeList> content;
        int senderActor = 0;
        bool operator==(const ReceivedEvent&) const = default;
    };
    struct PropertyUpdate {
        RealtimeTable changed;
        int writerActor = 0;
        bool operator==(const PropertyUpdate&) const = default;
    };

    explicit ScriptedRemote(RoomRegistry& server);
    ScriptedRemote(const ScriptedRemote&) = delete;
    ScriptedRemote& operator=(const ScriptedRemote&) = delete;

    // Both reach the other members at once when the remote is in a room.
    void setNickname(const std::string& nickname);
    void setPlayerProperties(const RealtimeTable& properties); // merged
    const std::string& nickname() const { return nickname_; }
    const RealtimeTable& playerProperties() const { return properties_; }

    // Opens a room and waits in it as master client, like a device whose random join failed.
    void hostRoom(int maxPlayers = 2);
    // Joins the oldest room with a free place (the local device's, when it is waiting in one).
    // False when there is none.
    bool joinRandomRoom();
    void leaveRoom();
    // The remote's link breaks: the room keeps its seat for graceSeconds (the local device hears
    // playerAway); it comes back with takeSeatBack, or loses the seat with giveUpSeat (the local
    // device hears playerLeftRoom).
    void loseLink(double graceSeconds = 30);
    void takeSeatBack();
    void giveUpSeat();
    void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content = std::nullopt);
    void setRoomProperties(const RealtimeTable& properties);

    bool inRoom() const { return room().has_value(); }
    // The remote's view of its room: its own member is the local one.
    std::optional<RealtimeRoom> room() const;
    int actorNumber() const; // 0 outside a room
    bool isMasterClient() const;

    // What reached the remote, oldest first.
    const std::vector<ReceivedEvent>& receivedEvents() const { return events_; }
    const std::vector<PropertyUpdate>& roomPropertyUpdates() const { return propertyUpdates_; }
    void clearLogs();

  private:
    void memberEntered(const RealtimeMember&) override {}
    void memberLeft(const RealtimeMember&, int) override {}
    void memberChanged(const RealtimeMember&) override {}
    void memberAway(const RealtimeMember&, double) override {}
    void memberBack(const RealtimeMember&) override {}
    void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) override;
    void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                      RealtimeDelivery delivery) override;

    void requireRoom(const char* action) const;
    void requireNoRoom(const char* action) const;

    RoomRegistry& server_;
    std::optional<SeatTicket> keptSeat_;
    std::string nickname_ = "Remote";
    RealtimeTable properties_;
    std::vector<ReceivedEvent> events_;
    std::vector<PropertyUpdate> propertyUpdates_;
};
