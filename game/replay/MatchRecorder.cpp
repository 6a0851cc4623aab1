/*
 * Turns engine callbacks into replay files. The constructor hooks into scene building, frames,
 * wall clock readings and, when given a room client, its traffic; all of these feed one recorder.
 * Building a match scene begins a recording, and store ends it from one of three places: the next
 * scene being built, the first frame call after the match has finished, or finishRun. The
 * destructor takes the hooks out again.
 */
#include "game/replay/MatchRecorder.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/replay/WallClockRecord.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/MatchStateDump.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/WallClock.h"
#include "services/rooms/RoomRecord.h"

#include <array>
#include <string_view>

namespace {

// The guest login's id and an online match's seat secret: whoever holds them logs in as the player
// or takes the player's seat, and replays are made to be shared.
constexpr std::array<std::string_view, 2> kKeptOut{prefkeys::unique_identifier, prefkeys::OpenMatchSecret};

// Shared test for the starting preferences; recordedState uses the same list, so adding a key
// there removes it from both ends of a recording.
bool keptOut(const std::string& key) {
    return std::find(kKeptOut.begin(), kKeptOut.end(), key) != kKeptOut.end();
}

} // namespace

MatchRecorder::MatchRecorder(eng::Engine& engine, const std::filesystem::path& dataDir, std::uint64_t seed,
                             RoomClient* room)
    : engine_(engine), room_(room), library_(dataDir / "replays"), seed_(seed) {
    listener_ = eng::SceneManager::addSceneBuildingListener(
        [this](const std::string& name, int) { sceneBuilding(name); });
    engine_.setFrameObserver(
        [this](float seconds, std::span<const eng::InputEvent> events) { frame(seconds, events); });
    WallClock::setTap([this](eng::wallclockrecord::Instant reading) {
        recorder_.note(eng::wallclockrecord::kService,
                       [&](nlohmann::json& record) { eng::wallclockrecord::add(record, reading); });
    });
    if (room_) {
        // Each tap below holds its own copy of this helper, since the local is gone once the
        // constructor returns.
        auto note = [this](auto write) { recorder_.note(roomrecord::kService, write); };
        room_->setTap(RoomClient::Tap{
            .arrived =
                [note](const std::vector<RoomInbound>& arrived) {
                    note([&](nlohmann::json& record) { roomrecord::addArrived(record, arrived); });
                },
            .clock =
                [note](double seconds) {
                    note([&](nlohmann::json& record) { roomrecord::addClock(record, seconds); });
                },
            .roundTrip =
                [note](int milliseconds) {
                    note([&](nlohmann::json& record) { roomrecord::addRoundTrip(record, milliseconds); });
                }});
    }
}

// Every hook captured `this`, so each must be gone before the object is. The engine and the room
// client have to outlive the recorder, as both are called here. Nothing is stored at this point: a
// recording under way is kept only if finishRun was called earlier.
MatchRecorder::~MatchRecorder() {
    WallClock::setTap({});
    if (room_) {
        room_->setTap({});
    }
    engine_.setFrameObserver({});
    eng::SceneManager::removeSceneBuildingListener(listener_);
}

bool MatchRecorder::isMatchScene(const std::string& name) {
    return name == "Game-c#" || name == "Penalty-c#";
}

std::map<std::string, eng::PlayerPrefs::Value> MatchRecorder::recordedPrefs() {
    // A copy, so erasing entries leaves the live preference store as it is.
    auto prefs = eng::PlayerPrefs::all();
    std::erase_if(prefs, [](const auto& entry) { return keptOut(entry.first); });
    return prefs;
}

nlohmann::json MatchRecorder::recordedState() {
    nlohmann::json state = stateDump();
    if (auto prefs = state.find("prefs"); prefs != state.end() && prefs->is_object()) {
        for (auto key : kKeptOut) {
            prefs->erase(std::string(key));
        }
    }
    return state;
}

void MatchRecorder::finishRun() {
    if (recorder_.recording()) {
        store();
    }
}

void MatchRecorder::sceneBuilding(const std::string& name) {
    // a restart builds the match again: the match before it ends there
    if (recorder_.recording()) {
        // Has to come before begin, because the same recorder is used for the next match. Leaving
        // for a scene that is not a match stores the old recording and begins none.
        store();
    }
    if (isMatchScene(name)) {
        recorder_.begin(engine_, BRASSFIELD_VERSION, name, seed_, recordedPrefs());
        if (room_ && room_->hasSession()) {
            recorder_.note(roomrecord::kService, [this](nlohmann::json& record) {
                roomrecord::encodeSnapshot(room_->snapshot(), record);
            });
        }
    }
}

void MatchRecorder::frame(float unscaledSeconds, std::span<const eng::InputEvent> events) {
    // the frame that finished the match was the recording's last; the state is as it left it
    if (recorder_.recording() && GlobalGameManager::gameIsFinished) {
        store();
    }
    recorder_.frame(unscaledSeconds, events);
}

// The recording is finished before the library tries to write it, so a failed write loses that
// replay but only logs a warning. lastStored_ then still names the previous file, if there was
// one.
void MatchRecorder::store() {
    const eng::Recording recording = recorder_.finish(recordedState());
    std::string error;
    if (auto file = library_.store(recording, error)) {
        lastStored_ = *file;
        eng::Log::info("Replay recorded: " + file->string());
    } else {
        eng::Log::warning("The match's replay could not be kept: " + error);
    }
}
