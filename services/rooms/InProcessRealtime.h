#pragma once

#include "services/rooms/InProcessPeer.h"
#include "services/rooms/InProcessRoomServer.h"
#include "services/rooms/RealtimeService.h"
#include "services/rooms/ScriptedRemote.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The realtime service without a network: a room server in this process, this device as one
// client of it and a scripted remote device as the other. Tests drive the remote, the service
// clock, the ping and lost connections, and read what this device sent through the remote's log.
class InProcessRealtime : public RealtimeService, private InProcessPeer {
  public:
    explicit InProcessRealtime(SceneLoader sceneLoader);

    void connectUsingSettings(const std::string& gameVersion) override;
    bool isConnected() const override;
    void setNickname(const std::string& nickname) override;
    std::string nickname() const override { return nickname_; }
    void setLocalPlayerProperties(const RealtimeTable& properties) override;
    void joinRandomRoom() override;
    void createRoom(int maxPlayers) override;
    std::optional<RealtimeRoom> currentRoom() const override;
    void setRoomProperties(const RealtimeTable& properties) override;
    bool isMasterClient() const override;
    void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content) override;
    double serverTime() const override { return server_.time(); }
    int ping() const override { return ping_; }
    void addCallbackTarget(RealtimeListener* listener) override;
    void removeCallbackTarget(RealtimeListener* listener) override;
    void disconnect() override;

    // Script controls.
    ScriptedRemote& remote() { return remote_; }
    // The version of the last connect; empty before.
    const std::string& gameVersion() const { return gameVersion_; }
    // The clock only moves when a script moves it, so runs repeat exactly. Going backwards throws
    // std::invalid_argument.
    void setServerTime(double seconds) { server_.setTime(seconds); }
    void advanceServerTime(double seconds) { server_.advanceTime(seconds); }
    // Throws std::invalid_argument for a negative time.
    void setPing(int milliseconds);
    // The link breaks: the room loses this device at once; this device notices on the next drain,
    // hears disconnected(cause), and until then its calls reach nobody. Throws std::logic_error
    // when not connected.
    void dropConnection(RealtimeDisconnectCause cause);

  private:
    enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom };

    // Room server notifications; each is applied to this device's view when it is delivered.
    void memberEntered(const RealtimeMember& member) override;
    void memberLeft(const RealtimeMember& member, int newMasterActor) override;
    void memberChanged(const RealtimeMember& member) override;
    void roomPropertiesChanged(const RealtimeTable& changed, int writerActor) override;
    void eventArrived(uint8_t code, const std::optional<RealtimeList>& content, int senderActor) override;

    static const char* stateName(State state);
    bool require(State state, const char* operation) const;
    void arriveInRoom(RealtimeRoom room);
    void refreshOwnMember();
    void endConnection();
    void disconnectNow(RealtimeDisconnectCause cause);
    void announceDisconnect(RealtimeDisconnectCause cause);
    // Queues step for the next drain. A step of a connection that has ended since is dropped
    // unless it outlives connections (the disconnected answer itself).
    void deliver(std::function<void()> step, bool outlivesConnection = false);
    void notify(const std::function<void(RealtimeListener&)>& callback);

    InProcessRoomServer server_;
    ScriptedRemote remote_{server_};
    std::vector<RealtimeListener*> listeners_;
    State state_ = State::Disconnected;
    std::string gameVersion_;
    std::string nickname_;
    RealtimeTable properties_;
    std::optional<RealtimeRoom> room_;
    int ping_ = 0;
    int connection_ = 0;      // counts ended connections
    bool linkBroken_ = false; // dropped, but this device has not noticed yet; joins get no answer
    // Queued steps hold it weakly, so a step that outlives the service does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
