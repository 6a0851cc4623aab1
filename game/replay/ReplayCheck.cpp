/*
 * Compares the state after a replay with the recorded one as JSON. The replayed state comes from
 * the same recordedState that produced the stored one, so the keys left out are missing on both
 * sides.
 */
#include "game/replay/ReplayCheck.h"

#include "engine/core/Log.h"
#include "game/replay/MatchRecorder.h"

bool reproducesRecordedEnd(const eng::Recording& recording) {
    const nlohmann::json replayed = MatchRecorder::recordedState();
    const nlohmann::json patch = nlohmann::json::diff(recording.finalState, replayed);
    if (patch.empty()) {
        eng::Log::info("The replay reproduced its recorded end");
        return true;
    }
    const auto& first = patch.front();
    const std::string path = first.value("path", "");
    const nlohmann::json::json_pointer pointer(path);
    // A path may exist in one state only, hence "nothing". The replace handler keeps dump from
    // throwing on invalid UTF-8.
    auto shown = [&](const nlohmann::json& state) {
        return state.contains(pointer)
                   ? state.at(pointer).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                   : std::string("nothing");
    };
    eng::Log::error("The replay did not reproduce its recorded end: " + std::to_string(patch.size()) +
                    " difference(s), the first at " + path + " (recorded " + shown(recording.finalState) +
                    ", replayed " + shown(replayed) + ")");
    return false;
}
