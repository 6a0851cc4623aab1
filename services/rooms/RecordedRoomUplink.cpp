#include "services/rooms/RecordedRoomUplink.h"

void RecordedRoomUplink::open(const RoomAddress&, int, Report report) {
    report_ = std::move(report);
    open_ = true;
}

void RecordedRoomUplink::send(std::vector<std::uint8_t>, RealtimeDelivery) {}

double RecordedRoomUplink::steadySeconds() {
    return clock_.take();
}

int RecordedRoomUplink::roundTripMs() {
    return roundTrips_.take();
}

void RecordedRoomUplink::play(const roomrecord::Frame& frame) {
    clock_.replace(frame.clock);
    roundTrips_.replace(frame.roundTrips);
    // Reported to the last link's client, as a closed link's late packets were live: the client
    // itself drops what belongs to an older link.
    if (report_) {
        for (const RoomInbound& in : frame.arrived) {
            report_(in);
        }
    }
}
