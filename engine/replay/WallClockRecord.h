#pragma once

#include "engine/replay/Recording.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The wall clock's share of a recording: each reading of the date and time (an online match keeps
// the moment its seat stops being worth taking back), on its frame, as whole nanoseconds since 1970.
namespace eng::wallclockrecord {

using Instant = std::chrono::system_clock::time_point;

inline constexpr const char* kService = "wallClock";

void add(nlohmann::json& record, Instant reading);

struct Share {
    std::vector<Instant> beforeFirstFrame;
    std::map<std::size_t, std::vector<Instant>> frames; // by recorded frame
    bool empty() const { return beforeFirstFrame.empty() && frames.empty(); }
};
// None, with the line that does not read and why in error.
std::optional<Share> shareOf(const Recording& recording, std::string& error);

} // namespace eng::wallclockrecord
