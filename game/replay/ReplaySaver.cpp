/*
 * Copies the most recently stored match recording into a "saved" folder beside it and tells the
 * player how that went. Both buttons run the same save(), which leaves the file work to the static
 * saveLast() and turns its result into a log line and a toast. The reason for a failure goes to
 * the log only, while the toast stays general.
 */
#include "game/replay/ReplaySaver.h"

#include "engine/core/FileStamp.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Toast.h"
#include "game/progression/PrefKeys.h"
#include "game/replay/MatchRecorder.h"

namespace {

// "team5-vs-team2": the player's team against the other side's (the second player's or the computer's)
std::string teams() {
    using eng::PlayerPrefs;
    const int opponent = PlayerPrefs::getInt(prefkeys::GameMode) == 1
                             ? PlayerPrefs::getInt(prefkeys::Player2Flag)
                             : PlayerPrefs::getInt(prefkeys::OpponentFlag);
    return eng::cat("team", PlayerPrefs::getInt(prefkeys::PlayerFlag), "-vs-team", opponent);
}

} // namespace

void ReplaySaver::awake() {
    for (const char* name : {resultButton, summaryButton}) {
        onButton(name, TapButton{.action = [this] { save(); }});
    }
}

std::optional<std::filesystem::path> ReplaySaver::saveLast(std::string& error) {
    const auto recorded = MatchRecorder::lastStored();
    if (!recorded) {
        error = "no match has been recorded";
        return std::nullopt;
    }
    const auto folder = recorded->parent_path() / "saved";
    std::error_code ec;
    // A folder that already exists is no error. If it cannot be made, the copy below fails and
    // supplies the message.
    std::filesystem::create_directories(folder, ec);
    const std::string name = eng::cat("brassfield-", eng::fileStamp(eng::StampZone::Local), "-", teams());
    auto target = folder / (name + ".bfr");
    // A taken name gets a number, starting at 2: "x.bfr", then "x-2.bfr", "x-3.bfr". copy_file
    // without options refuses to overwrite, so the search has to end on a free name.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = folder / eng::cat(name, "-", n, ".bfr");
    }
    if (!std::filesystem::copy_file(*recorded, target, ec)) {
        error = eng::cat("cannot copy ", recorded->string(), " to ", target.string(), ": ", ec.message());
        return std::nullopt;
    }
    return target;
}

void ReplaySaver::save() {
    std::string error;
    if (auto saved = saveLast(error)) {
        eng::Log::info("Replay saved: " + saved->string());
        eng::Toast::show("Replay saved: " + saved->string(), 3);
    } else {
        eng::Log::warning("The replay could not be saved: " + error);
        eng::Toast::show("The replay could not be saved", 3);
    }
}
