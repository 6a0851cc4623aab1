#pragma once

#include "services/rooms/RealtimeDelivery.h"
#include "services/rooms/RealtimeListener.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"
#include "services/rooms/SeatTicket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The realtime room service as the game uses it: a master server, rooms of a few members, events
// between them, shared room and player properties and one clock.
//
// Operations return at once; their outcome arrives as callbacks to the registered listeners, which
// are always posted to eng::ServiceQueue and so run between frames. A call made in the wrong state
// (joining before being connected, raising an event outside a room) is logged as a warning and
// ignored. State that depends on an answer of the service (connected, in a room, the room's
// members) changes when that answer is delivered, not when the call is made.
class RealtimeService {
  public:
    // Loads a scene by name; given by the game so this layer never depends on it.
    using SceneLoader = std::function<void(const std::string&)>;

    virtual ~RealtimeService();
    RealtimeService(const RealtimeService&) = delete;
    RealtimeService& operator=(const RealtimeService&) = delete;

    // The service game code reaches from anywhere; none until the application sets one. A service
    // that is destroyed while set clears it.
    static RealtimeService* instance();
    static void setInstance(RealtimeService* service);

    // Connects to the master server; players of different game versions never meet.
    // Answer: connectedToMaster, or disconnected(ConnectFailed).
    virtual void connectUsingSettings(const std::string& gameVersion) = 0;
    // True from connectedToMaster until disconnect is called or disconnected is delivered.
    bool isConnected() const;
    // True from connectUsingSettings until disconnect is called or disconnected is delivered: the
    // device is talking to the service, or waiting for it to answer.
    bool hasSession() const { return state_ != State::Disconnected; }

    // The name the other members see; may be set at any time, also before connecting.
    virtual void setNickname(const std::string& nickname) = 0;
    std::string nickname() const { return nickname_; }
    // Merged into this device's player properties, which it keeps across rooms and connections.
    virtual void setLocalPlayerProperties(const RealtimeTable& properties) = 0;

    // Answer: joinedRoom, or joinRandomFailed(kJoinRandomNoMatchCode, ...) when no room has space.
    virtual void joinRandomRoom() = 0;
    // A room without a name for at most maxPlayers (1 to 255); the creator is its master client.
    // Answer: joinedRoom.
    void createRoom(int maxPlayers);

    // Instead of joining: takes back the seat of an earlier connection, a crashed process's
    // included. Needs the connection to the master server and no room. Answer: joinedRoom, with
    // the room as the server has it, or rejoinFailed.
    virtual void rejoinRoom(const SeatTicket& ticket) = 0;
    // This device's seat in its room, once the server has granted it; none outside a room.
    std::optional<SeatTicket> seatTicket() const { return room_ ? seat_ : std::nullopt; }
    // True while the link is broken and the service is taking the seat back.
    bool isRejoining() const { return state_ == State::Rejoining; }

    // Changes scene through the game's loader; the device stays in its room.
    void loadScene(const std::string& sceneName);

    // A copy of the room this device is in, or none.
    std::optional<RealtimeRoom> currentRoom() const { return room_; }
    // Merged into the room's properties; every member, this one included, then gets
    // roomPropertiesUpdated with these keys. This device's copy of the room shows them at once.
    virtual void setRoomProperties(const RealtimeTable& properties) = 0;
    // True on exactly one member of a room; false outside a room.
    bool isMasterClient() const;

    // Sent to every other member of the room, never back to this device; reliable and in order
    // unless the caller streams something newer soon anyway.
    virtual void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content,
                            RealtimeDelivery delivery = RealtimeDelivery::Reliable) = 0;

    // The service clock in seconds, the same for every member and never going backwards.
    virtual double serverTime() const = 0;
    // Round-trip time to the service in whole milliseconds.
    virtual int ping() const = 0;

    // A listener added twice is kept once; a removed listener gets no further callback, not even
    // one already queued.
    void addCallbackTarget(RealtimeListener* listener);
    void removeCallbackTarget(RealtimeListener* listener);

    // Leaves the room (the others get playerLeftRoom) and the service. Answer:
    // disconnected(DisconnectByClient). Answers and events still queued for the old connection are
    // dropped.
    virtual void disconnect() = 0;

    // Where the device stands with the service.
    enum class State { Disconnected, Connecting, ConnectedToMaster, Joining, InRoom, Rejoining };

  protected:
    explicit RealtimeService(SceneLoader sceneLoader);

    // Opens a room once createRoom has checked the state and the size; the state is Joining.
    virtual void openRoom(int maxPlayers) = 0;

    // Logs a warning and returns false unless the service is in the given state.
    bool require(State state, const char* operation) const;
    static const char* stateName(State state);

    // This device's copy of its room, changed as the service's answers are delivered; each
    // notifies the listeners.
    void applyJoined(RealtimeRoom room);
    void applyMemberEntered(const RealtimeMember& member);
    void applyMemberLeft(int actor, int newMasterActor);
    void applyMemberChanged(const RealtimeMember& member);
    void applyRoomProperties(const RealtimeTable& changed);
    void applyEvent(uint8_t code, const std::optional<RealtimeList>& content, int senderActor);
    void applyDisconnect(RealtimeDisconnectCause cause);
    void applyMemberAway(int actor, double graceSeconds);
    void applyMemberBack(const RealtimeMember& member);
    // Out of the room and disconnected, with every step queued for the old connection dropped.
    void endConnection();
    // Brings this device's member of the room copy in line with nickname_ and properties_.
    void refreshOwnMember();

    // Queues step for the next drain of eng::ServiceQueue. A step of a connection that has ended
    // since (see endOfConnection) is dropped unless it outlives connections (the disconnected
    // answer itself); a step that outlives the service does nothing.
    void deliver(std::function<void()> step, bool outlivesConnection = false);
    // Calls every registered listener; a callback may add or remove listeners, or destroy the service.
    void notify(const std::function<void(RealtimeListener&)>& callback);

    State state_ = State::Disconnected;
    std::string nickname_;
    RealtimeTable properties_;
    std::optional<RealtimeRoom> room_;
    std::optional<SeatTicket> seat_;

  private:
    SceneLoader sceneLoader_;
    std::vector<RealtimeListener*> listeners_;
    int connection_ = 0; // counts ended connections
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    static RealtimeService* instance_;
};
