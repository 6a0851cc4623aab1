#pragma once

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// One frame of a recording, or a run of identical frames without input.
struct RecordedFrame {
    float seconds = 0; // the unscaled frame time the main loop was given
    long long repeat = 1;
    std::vector<InputEvent> input;
    std::optional<ScreenSize> screen; // the screen took this size before the frame
    // What outside services handed the game during the frame, by service; such a frame is never
    // part of a run.
    nlohmann::json services = nlohmann::json::object();
};

// Everything a run needs to repeat a scene frame for frame: the moment it began (clock, random
// source, stored preferences, screen) and each frame's time and input.
struct Recording {
    std::string program; // the version of the game that made it
    std::string scene;
    std::uint64_t seed = 0;
    Random::State random{};
    Time::Snapshot clock{};
    double fixedPending = 0; // scaled time gathered towards the next fixed step
    ScreenSize screen{};
    Vec2 mouse{};
    std::map<std::string, PlayerPrefs::Value> prefs;
    // Where outside services stood when the scene was built, and what they handed the game before
    // its first frame, by service.
    nlohmann::json services = nlohmann::json::object();
    std::vector<RecordedFrame> frames;
    nlohmann::json finalState = nlohmann::json::object(); // what the run reported after its last frame

    long long frameCount() const {
        long long total = 0;
        for (const auto& frame : frames) {
            total += frame.repeat;
        }
        return total;
    }
};

} // namespace eng
