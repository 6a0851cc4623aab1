#include "services/rooms/RecordedRoomUplink.h"

void RecordedRoomUplink::open(const RoomAddress&, int, Report report) {
    report_ = std::move(report);
    open_ = true;
}

void RecordedRoomUplink::send(std::vector<std::uint8_t>, RealtimeDelivery) {}

double RecordedRoomUplink::steadySeconds() {
    if (nextClock_ < clock_.size()) {
        lastClock_ = clock_[nextClock_++];
    } else {
        ++unrecorded_;
    }
    return lastClock_;
}

int RecordedRoomUplink::roundTripMs() {
    if (nextRoundTrip_ < roundTrips_.size()) {
        lastRoundTrip_ = roundTrips_[nextRoundTrip_++];
    } else {
        ++unrecorded_;
    }
    return lastRoundTrip_;
}

void RecordedRoomUplink::play(const roomrecord::Frame& frame) {
    clock_ = frame.clock;
    roundTrips_ = frame.roundTrips;
    nextClock_ = nextRoundTrip_ = 0;
    // Reported to the last link's client, as a closed link's late packets were live: the client
    // itself drops what belongs to an older link.
    if (report_) {
        for (const RoomInbound& in : frame.arrived) {
            report_(in);
        }
    }
}
