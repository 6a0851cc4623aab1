#pragma once

#include "engine/replay/RecordedReadings.h"
#include "services/rooms/RoomRecord.h"
#include "services/rooms/RoomUplink.h"

#include <cstddef>
#include <vector>

// The room connection of a replay: nothing is sent and nothing is opened; what the recording says
// arrived reaches the client on the frame it arrived, and each reading of the clock and of the
// round trip gives what it gave then.
class RecordedRoomUplink : public RoomUplink {
  public:
    void open(const RoomAddress& address, int session, Report report) override;
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void send(std::vector<std::uint8_t> packet, RealtimeDelivery delivery) override;
    double steadySeconds() override;
    int roundTripMs() override;

    // A frame's share begins: its readings take the place of what is left of the last frame's, and
    // what arrived in it is reported as the network would have.
    void play(const roomrecord::Frame& frame);
    // Readings the client asked for past those recorded: the replay went another way.
    long long unrecordedReadings() const { return clock_.unrecorded() + roundTrips_.unrecorded(); }

  private:
    Report report_;
    bool open_ = false;
    eng::RecordedReadings<double> clock_;
    eng::RecordedReadings<int> roundTrips_;
};
