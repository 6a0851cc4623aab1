#pragma once

#include "services/rooms/RealtimeService.h"
#include "services/rooms/RoomPeer.h"
#include "services/rooms/RoomRegistry.h"
#include "services/rooms/ScriptedRemote.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The realtime service without a network: a room server in this process, this device as one
// client of it and a scripted remote device as the other. Tests drive the remote, the service
// clock, the ping and lost connections, and read what this device sent through the remote's log.
class InProcessRealtime : public RealtimeService, private RoomPeer {
  public:
    explicit InProcessRealtime(SceneLoader sceneLoader);

    void connectUsingSettings(const std::string& gameVersion) override;
    void setNickname(const std::string& nickname) override;
    void setLocalPlayerProperties(const RealtimeTable& properties) override;
    void joinRandomRoom() override;
    void rejoinRoom(const SeatTicket& ticket) override;
    void setRoomProperties(const RealtimeTable& properties) override;
    void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content,
                    RealtimeDelivery delivery = RealtimeDelivery::Reliable) override;
    double serverTime() const override { return time_; }
    int ping() const override { return ping_; }
    void disconnect() override;

    // Script controls.
    ScriptedRemote& remote() { return remote_; }
    // The version of the last connect; empty before.
    const std::string& gameVersion() const { return gameVersion_; }
    // The clock only moves when a script moves it, so runs repeat exactly. Going backwards throws
    // std::invalid_argument.
    void setServerTime(double seconds);
    void advanceServerTime(double seconds) { setServerTime(time_ + seconds); }
    // Throws std::invalid_argument for a negative time.
    void setPing(int milliseconds);
    // The link breaks: the room loses this device at once; this device notices on the next drain,
    // hears disconnected(cause), and until then its calls reach nobody. Throws std::logic_error
    // when not connected.
    void dropConnection(RealtimeDisconnectCause cause);

  private:
    void openRoom(int maxPlayers) override;
    // Room server notifications; each is applied to this device's view when it is delivered.
    void memberEntered(const RealtimeMember& member) override;
    void memberLeft(const RealtimeMember& member, int newMasterActor) override;
    void memberChanged(const RealtimeMember& member) override;
    void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) override;
    void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor,
                      RealtimeDelivery delivery) override;
    void memberAway(const RealtimeMember& member, double graceSeconds) override;
    void memberBack(const RealtimeMember& member) override;

    // The room as joined, with the seat the in-process server grants.
    void joined(RealtimeRoom room);
    void leaveAndEnd();
    void disconnectNow(RealtimeDisconnectCause cause);

    RoomRegistry server_;
    ScriptedRemote remote_{server_};
    std::string gameVersion_;
    int ping_ = 0;
    double time_ = 0;
    bool linkBroken_ = false; // dropped, but this device has not noticed yet; joins get no answer

  public:
    static constexpr double kSeatGraceSeconds = 30;
};
