#pragma once

#include "services/rooms/RealtimeService.h"
#include "services/rooms/RoomMessages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The realtime service over the network: a client of brassfield-rooms over ENet. A thread of its
// own keeps the connection alive (acknowledgements, pings, time-outs) whatever the frame rate; what
// arrives is handed to the main loop through eng::ServiceQueue and applied there, so game code
// sees the same order of state changes and callbacks as with the in-process service.
class RoomClient : public RealtimeService {
  public:
    struct Address {
        std::string host = "127.0.0.1";
        std::uint16_t port = 5055;
    };
    // How long a connect may go unanswered, and a connection silent, before it counts as failed.
    struct Timeouts {
        int connectMs = 3000;
        int minimumMs = 3000;
        int maximumMs = 8000;
    };

    // "HOST:PORT" (HOST may be empty for 127.0.0.1); none, with the reason in error, when malformed.
    static std::optional<Address> parseAddress(const std::string& text, std::string& error);

    RoomClient(SceneLoader sceneLoader, Address address, Timeouts timeouts);
    RoomClient(SceneLoader sceneLoader, Address address);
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

  private:
    void openRoom(int maxPlayers) override;
    class Link; // the network thread's side
    struct Inbound {
        int session = 0;
        std::optional<wire::ServerMessage> message; // none: the link ended
        RealtimeDisconnectCause cause = RealtimeDisconnectCause::ConnectionLost;
    };

    // A new link to a server, which starts with the hello.
    void startLink(const Address& address);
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

    Address address_;
    Address linked_; // the server of the current link: address_, or where a redirect led
    Timeouts timeouts_;
    std::function<void()> beforeConnect_;
    int session_ = 0; // counts connects; what an older link sends is dropped
    // The service clock: local steady seconds plus this offset, never going back.
    std::atomic<double> clockOffset_{0};
    double bestRoundTrip_ = 1e9;
    mutable double lastServerTime_ = 0;

    std::mutex inboxMutex_;
    std::vector<Inbound> inbox_;
    bool drainPosted_ = false;

    std::string gameVersion_;
    double rejoinUntil_ = 0; // steady seconds; while Rejoining
    RealtimeDisconnectCause lostCause_ = RealtimeDisconnectCause::ConnectionLost;

    std::unique_ptr<Link> link_;
    // Held weakly by what the network thread posts, so a post that outlives the client does nothing.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};
