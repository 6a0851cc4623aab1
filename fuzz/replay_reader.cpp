// Any bytes as a replay file, and the same bytes as the body of a file with a correct header (so
// that the lines are read, not only the header). A recording that reads must write and read back
// to the same file, and so must the shares of the room client and of the wall clock, once read as a
// replay reads them.
#include "engine/replay/Checksum.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/WallClockRecord.h"
#include "services/rooms/RoomRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using nlohmann::json;

json encoded(const roomrecord::Frame& frame) {
    json record = json::object();
    for (double reading : frame.clock) {
        roomrecord::addClock(record, reading);
    }
    for (int reading : frame.roundTrips) {
        roomrecord::addRoundTrip(record, reading);
    }
    if (!frame.arrived.empty()) {
        roomrecord::addArrived(record, frame.arrived);
    }
    return record;
}

json encoded(const std::vector<eng::wallclockrecord::Instant>& readings) {
    json record = json::array();
    for (auto reading : readings) {
        eng::wallclockrecord::add(record, reading);
    }
    return record;
}

struct Shares {
    roomrecord::Share room;
    eng::wallclockrecord::Share wall;
};

std::optional<Shares> sharesOf(const eng::Recording& recording) {
    std::string error;
    auto room = roomrecord::shareOf(recording, error);
    auto wall = eng::wallclockrecord::shareOf(recording, error);
    if (!room || !wall) {
        return std::nullopt;
    }
    return Shares{std::move(*room), std::move(*wall)};
}

// The shares as a recording of this version would hold them: reading them again changes nothing.
eng::Recording rewritten(const eng::Recording& recording, const Shares& shares) {
    eng::Recording again = recording;
    for (const char* service : {roomrecord::kService, eng::wallclockrecord::kService}) {
        again.services.erase(service);
        for (auto& frame : again.frames) {
            frame.services.erase(service);
        }
    }
    const roomrecord::Share& share = shares.room;
    if (share.start) {
        json start = encoded(share.beforeFirstFrame);
        roomrecord::encodeSnapshot(*share.start, start);
        again.services[roomrecord::kService] = start;
    }
    for (const auto& [index, frame] : share.frames) {
        again.frames[index].services[roomrecord::kService] = encoded(frame);
    }
    if (!shares.wall.beforeFirstFrame.empty()) {
        again.services[eng::wallclockrecord::kService] = encoded(shares.wall.beforeFirstFrame);
    }
    for (const auto& [index, readings] : shares.wall.frames) {
        again.frames[index].services[eng::wallclockrecord::kService] = encoded(readings);
    }
    return again;
}

void serviceShares(const eng::Recording& recording) {
    auto shares = sharesOf(recording);
    if (!shares) {
        return;
    }
    std::string error;
    const std::string once = eng::RecordingFile::encode(rewritten(recording, *shares));
    auto read = eng::RecordingFile::decode(once, error);
    auto again = read ? sharesOf(*read) : std::nullopt;
    if (!again || eng::RecordingFile::encode(rewritten(*read, *again)) != once) {
        std::abort();
    }
}

void roundTrip(const std::string& bytes) {
    std::string error;
    auto recording = eng::RecordingFile::decode(bytes, error);
    if (!recording) {
        return;
    }
    const std::string written = eng::RecordingFile::encode(*recording);
    auto again = eng::RecordingFile::decode(written, error);
    if (!again || eng::RecordingFile::encode(*again) != written) {
        std::abort();
    }
    serviceShares(*recording);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes);
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", eng::crc32(bytes));
    roundTrip("BRASSFIELD-REPLAY " + std::to_string(eng::RecordingFile::kFormat) + " " +
              std::to_string(bytes.size()) + " " + checksum + "\n" + bytes);
    return 0;
}
