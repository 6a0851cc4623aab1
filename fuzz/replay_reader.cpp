// Any bytes as a replay file, and the same bytes as the body of a file with a correct header (so
// that the lines are read, not only the header). A recording that reads must write and read back
// to the same file, and so must the room client's share of it, once read as a replay reads it.
#include "engine/replay/Checksum.h"
#include "engine/replay/RecordingFile.h"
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

// The share as a recording of this version would hold it: reading it again changes nothing.
eng::Recording rewritten(const eng::Recording& recording, const roomrecord::Share& share) {
    eng::Recording again = recording;
    again.services.erase(roomrecord::kService);
    for (auto& frame : again.frames) {
        frame.services.erase(roomrecord::kService);
    }
    if (share.start) {
        json start = encoded(share.beforeFirstFrame);
        roomrecord::encodeSnapshot(*share.start, start);
        again.services[roomrecord::kService] = start;
    }
    for (const auto& [index, frame] : share.frames) {
        again.frames[index].services[roomrecord::kService] = encoded(frame);
    }
    return again;
}

void roomShare(const eng::Recording& recording) {
    std::string error;
    auto share = roomrecord::shareOf(recording, error);
    if (!share) {
        return;
    }
    const std::string once = eng::RecordingFile::encode(rewritten(recording, *share));
    auto read = eng::RecordingFile::decode(once, error);
    auto again = read ? roomrecord::shareOf(*read, error) : std::nullopt;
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
    roomShare(*recording);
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
