#pragma once

#include "services/rooms/EnetRoomUplink.h"
#include "services/rooms/RealtimeService.h"
#include "services/rooms/RoomMessages.h"
#include "services/rooms/RoomUplink.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The realtime service over the network: a client of brassfield-rooms. Its connection keeps the
// link alive on a thread of its own; what arrives is handed to the main loop through
// eng::ServiceQueue and applied there, so game code sees the same order of state changes and
// callbacks as with the in-process service.
class RoomClient : public RealtimeService {
  public:
    using Address = RoomAddress;
    using Timeouts = EnetRoomUplink::Timeouts;

    // "HOST:PORT" (HOST may be empty for 127.0.0.1); none, with the reason in error, when malformed.
    static std::optional<Address> parseAddress(const std::string& text, std::string& error);

    RoomClient(SceneLoader sceneLoader, Address address, Timeouts timeouts);
    RoomClient(SceneLoader sceneLoader, Address address);
    RoomClient(SceneLoader sceneLoader, Address address, std::unique_ptr<RoomUplink> uplink);
    ~RoomClient() override;

    // Runs on the main thread before each connect; the game uses it to start its own room server
    // when no other is configured.
    void setBeforeConnect(std::function<void()> hook) { beforeConnect_ = std::move(hook); }
    const Address& address() const { return address_; }

    void connectUsingSettings(const std::string& gameVersion) override;
    void setNickname(const std::string& nickname) override;
    void setLocalPlayerProperties(const RealtimeTable& properties) override;
    void joinRandomRoom() override;
    void rejoinRoom(const SeatTicket& ticket) override;
    void setRoomProperties(const RealtimeTable& properties) override;
    void raiseEvent(uint8_t code, const std::optional<RealtimeList>& content,
                    RealtimeDelivery delivery = RealtimeDelivery::Reliable) override;
    double serverTime() const override;
    int ping() const override;
    void disconnect() override;

    // Hears, on the main loop and in order, everything the client takes from its connection: each
    // drained batch of what arrived, and each reading of the clock and of the round trip.
    struct Tap {
        std::function<void(const std::vector<RoomInbound>&)> arrived;
        std::function<void(double steadySeconds)> clock;
        std::function<void(int roundTripMs)> roundTrip;
    };
    void setTap(Tap tap) { tap_ = std::move(tap); }

    // Everything the client's further behaviour depends on besides its connection.
    struct Snapshot {
        State state = State::Disconnected;
        std::string gameVersion;
        std::string nickname;
        RealtimeTable properties;
        std::optional<RealtimeRoom> room;
        std::optional<SeatTicket> seat;
        Address linked;
        bool linkOpen = false;
        int session = 0;
        double clockOffset = 0;
        double bestRoundTrip = 0;
        double lastServerTime = 0;
        double rejoinUntil = 0;
        RealtimeDisconnectCause lostCause = RealtimeDisconnectCause::ConnectionLost;
    };
    Snapshot snapshot() const;
    // Takes the snapshot's state in place of its own, reopening the link it had (nothing is sent):
    // a recorded match goes on from there.
    void restore(const Snapshot& snapshot);

  private:
    void openRoom(int maxPlayers) override;

    // A new link to a server, which starts with the hello.
    void startLink(const Address& address);
    void openLink(const Address& address);
    void send(const wire::ClientMessage& message, const char* operation);
    // After a broken link in a room: another attempt at the seat while the grace lasts; false when
    // it has run out (or there is no seat to go back to).
    bool tryRejoin(RealtimeDisconnectCause cause);
    void receiveAll(); // on the main loop
    void apply(const wire::ServerMessage& message);
    void linkEnded(RealtimeDisconnectCause cause);
    // Servers sharing matchmaking: the seat is on another server, which this client moves to.
    void follow(const wire::Redirect& redirect);
    void adoptClock(double serverTime, double roundTripSeconds);
    // The connection's clock and round trip, as the tap hears them.
    double steadyNow() const;
    int roundTrip() const;

    Address address_;
    Address linked_; // the server of the current link: address_, or where a redirect led
    std::unique_ptr<RoomUplink> uplink_;
    std::function<void()> beforeConnect_;
    Tap tap_;
    int session_ = 0; // counts connects; what an older link sends is dropped
    // The service clock: local steady seconds plus this offset, never going back.
    std::atomic<double> clockOffset_{0};
    double bestRoundTrip_ = 1e9;
    mutable double lastServerTime_ = 0;

    std::mutex inboxMutex_;
    std::vector<RoomInbound> inbox_;
    bool drainPosted_ = false;

    std::string gameVersion_;
    double rejoinUntil_ = 0; // steady seconds; while Rejoining
    RealtimeDisconnectCause lostCause_ = RealtimeDisconnectCause::ConnectionLost;

    // Held weakly by what the connection's thread posts, so a post that outlives the client does nothing.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};
