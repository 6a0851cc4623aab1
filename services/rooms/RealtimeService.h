#pragma once

#include "services/rooms/RealtimeListener.h"
#include "services/rooms/RealtimeRoom.h"
#include "services/rooms/RealtimeValue.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
    virtual bool isConnected() const = 0;

    // The name the other members see; may be set at any time, also before connecting.
    virtual void setNickname(const std::string& nickname) = 0;
    virtual std::string nickname() const = 0;
    // Merged into this device's player properties, which it keeps across rooms and connections.
    virtual void setLocalPlayerProperties(const RealtimeTable& properties) = 0;

    // Answer: joinedRoom, or joinRandomFailed(kJoinRandomNoMatchCode, ...) when no room has space.
    virtual void joinRandomRoom() = 0;
    // A room without a name for at most maxPlayers (1 to 255); the creator is its master client.
    // Answer: joinedRoom.
    virtual void createRoom(int maxPlayers) = 0;

    // Changes scene through the game's loader; the device stays in its room.
    void loadScene(const std::string& sceneName);

    // A copy of the room this device is in, or none.
    virtual std::optional<RealtimeRoom> currentRoom() const = 0;
    // Merged into the room's properties; every member, this one included, then gets
    // roomPropertiesUpdated with these keys. This device's copy of the room shows them at once.
    virtual void setRoomProperties(const RealtimeTable& properties) = 0;
    // True on exactly one member of a room; false outside a room.
    virtual bool isMasterClient() const = 0;

    // Sent reliably and in order to every other member of the room, never back to this device.
    virtual void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content) = 0;

    // The service clock in seconds, the same for every member and never going backwards.
    virtual double serverTime() const = 0;
    // Round-trip time to the service in whole milliseconds.
    virtual int ping() const = 0;

    // A listener added twice is kept once; a removed listener gets no further callback, not even
    // one already queued.
    virtual void addCallbackTarget(RealtimeListener* listener) = 0;
    virtual void removeCallbackTarget(RealtimeListener* listener) = 0;

    // Leaves the room (the others get playerLeftRoom) and the service. Answer:
    // disconnected(DisconnectByClient). Answers and events still queued for the old connection are
    // dropped.
    virtual void disconnect() = 0;

  protected:
    explicit RealtimeService(SceneLoader sceneLoader);

  private:
    SceneLoader sceneLoader_;
    static RealtimeService* instance_;
};
