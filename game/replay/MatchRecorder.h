#pragma once

#include "engine/prefs/PlayerPrefs.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/ReplayLibrary.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}
class RoomClient;

// Records every match the game plays, from the match or shoot-out scene being built until the match
// finishes or its scene is left, into the data folder's "replays" (the last 20 kept). Online, the
// room client's state at the start and everything it took from its connection go with it.
class MatchRecorder {
  public:
    // With a room client, a match also keeps what the client took from its connection.
    MatchRecorder(eng::Engine& engine, const std::filesystem::path& dataDir, std::uint64_t seed,
                  RoomClient* room = nullptr);
    MatchRecorder(const MatchRecorder&) = delete;
    MatchRecorder& operator=(const MatchRecorder&) = delete;
    ~MatchRecorder();

    // Stores the recording under way, if any (the run is ending).
    void finishRun();

    // The file of the last match recorded in this run.
    static std::optional<std::filesystem::path> lastStored() { return lastStored_; }

    static bool isMatchScene(const std::string& name);
    // What a recording keeps of the profile and of the final state: everything but the keys that
    // would let whoever holds the file log in as the player.
    static std::map<std::string, eng::PlayerPrefs::Value> recordedPrefs();
    static nlohmann::json recordedState();

  private:
    void sceneBuilding(const std::string& name);
    void frame(float unscaledSeconds, std::span<const eng::InputEvent> events);
    void store();

    eng::Engine& engine_;
    RoomClient* room_;
    eng::ReplayLibrary library_;
    std::uint64_t seed_;
    eng::Recorder recorder_;
    int listener_ = 0;
    static inline std::optional<std::filesystem::path> lastStored_;
};
