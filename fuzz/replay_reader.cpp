// Any bytes as a replay file, and the same bytes as the body of a file with a correct header (so
// that the lines are read, not only the header). A recording that reads must write and read back
// to the same file.
#include "engine/replay/Checksum.h"
#include "engine/replay/RecordingFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes);
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08x", eng::crc32(bytes));
    roundTrip("BRASSFIELD-REPLAY 1 " + std::to_string(bytes.size()) + " " + checksum + "\n" + bytes);
    return 0;
}
