#pragma once

#include "services/rooms/RoomUplink.h"

#include <memory>

// Links to brassfield-rooms over ENet, each on a thread of its own that keeps the connection alive
// (acknowledgements, pings, time-outs) whatever the frame rate.
class EnetRoomUplink : public RoomUplink {
  public:
    // How long a connect may go unanswered, and a connection silent, before it counts as failed.
    struct Timeouts {
        int connectMs = 3000;
        int minimumMs = 3000;
        int maximumMs = 8000;
    };

    explicit EnetRoomUplink(Timeouts timeouts);
    ~EnetRoomUplink() override;

    void open(const RoomAddress& address, int session, Report report) override;
    void close() override;
    bool isOpen() const override { return link_ != nullptr; }
    void send(std::vector<std::uint8_t> packet, RealtimeDelivery delivery) override;
    double steadySeconds() override;
    int roundTripMs() override;

  private:
    class Link; // the network thread's side

    Timeouts timeouts_;
    std::unique_ptr<Link> link_;
};
