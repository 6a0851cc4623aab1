/*
 * Converts wall clock readings between time points and the JSON lists a recording keeps. Writing
 * appends one reading to a list; reading gathers the lists from before the first frame and from
 * each frame, and stops at the first malformed one with its line number in the error.
 */
#include "engine/replay/WallClockRecord.h"

#include "engine/core/Text.h"
#include "engine/replay/RecordingFile.h"

#include <cstdint>
#include <limits>

namespace eng::wallclockrecord {
namespace {

std::optional<std::vector<Instant>> readings(const nlohmann::json& record) {
    if (!record.is_array()) {
        return std::nullopt;
    }
    std::vector<Instant> read;
    for (const auto& reading : record) {
        // The library counts unsigned values as integers too, and one above the signed maximum
        // would not survive the conversion below. So -1 passes, while 1.5 and 9223372036854775808
        // are refused.
        const bool fits =
            reading.is_number_integer() &&
            (!reading.is_number_unsigned() ||
             reading.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()));
        if (!fits) {
            return std::nullopt;
        }
        // The cast drops what the system clock cannot hold: with microsecond ticks, 1500 ns
        // becomes 1 microsecond.
        read.push_back(Instant(std::chrono::duration_cast<Instant::duration>(
            std::chrono::nanoseconds(reading.get<std::int64_t>()))));
    }
    return read;
}

} // namespace

void add(nlohmann::json& record, Instant reading) {
    // A null record becomes a list on its first reading; any other value that is not a list is
    // replaced.
    if (!record.is_array()) {
        record = nlohmann::json::array();
    }
    record.push_back(
        std::chrono::duration_cast<std::chrono::nanoseconds>(reading.time_since_epoch()).count());
}

std::optional<Share> shareOf(const Recording& recording, std::string& error) {
    auto fail = [&](std::size_t line) {
        error = cat("line ", line, ": the wall clock's readings must be a list of whole nanoseconds");
        return std::nullopt;
    };
    Share share;
    if (auto start = recording.services.find(kService); start != recording.services.end()) {
        auto read = readings(*start);
        if (!read) {
            return fail(RecordingFile::kStartLine);
        }
        share.beforeFirstFrame = std::move(*read);
    }
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        const auto& services = recording.frames[i].services;
        // Frames without readings get no entry, so the map's keys can have gaps.
        if (auto record = services.find(kService); record != services.end()) {
            auto read = readings(*record);
            if (!read) {
                return fail(RecordingFile::lineOfFrame(i));
            }
            share.frames.emplace(i, std::move(*read));
        }
    }
    return share;
}

} // namespace eng::wallclockrecord
