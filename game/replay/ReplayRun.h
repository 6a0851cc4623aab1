#pragma once

#include "engine/replay/RecordedReadings.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ThrowawayProfile.h"
#include "engine/replay/WallClockRecord.h"
#include "services/rooms/RoomClient.h"
#include "services/rooms/RoomRecord.h"

#include <filesystem>
#include <memory>
#include <optional>

class OnlineService;
class RecordedRoomUplink;

// A run of the game that plays a recording: the player and the throw-away copy of the recorded
// preferences it plays against, open as the preference store while the run lives, the room
// client's share of the recording, which reaches the game through a connection that plays it, and
// the wall clock's readings, which the game's wall clock gives again while the run lives.
class ReplayRun {
  public:
    // Reads the file and opens its profile; on failure prints why and gives the exit code
    // (2 for a file that cannot be played, 1 when no temporary profile can be made).
    static std::unique_ptr<ReplayRun> open(const std::filesystem::path& file, int& exitCode);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    eng::ReplayPlayer& player() { return player_; }
    // The folder of the throw-away profile, where the run keeps anything else it would write.
    const std::filesystem::path& folder() const { return profile_->folder(); }

    // The realtime service of the run: it reaches no server, its connection plays the recording.
    std::unique_ptr<OnlineService> onlineService();
    // Puts the engine and the room client where the recorded scene began; load the scene next.
    void begin(eng::Engine& engine, RoomClient& room);

    // Plays every frame headless; the exit code: 0 when the run ends as recorded, 4 when not.
    int playHeadless(eng::Engine& engine);

  private:
    ReplayRun(eng::ReplayPlayer player, std::unique_ptr<eng::ThrowawayProfile> profile,
              roomrecord::Share room, eng::wallclockrecord::Share wall)
        : player_(std::move(player)), profile_(std::move(profile)), room_(std::move(room)),
          wall_(std::move(wall)) {}

    eng::ReplayPlayer player_;
    std::unique_ptr<eng::ThrowawayProfile> profile_;
    roomrecord::Share room_;
    RecordedRoomUplink* uplink_ = nullptr; // owned by the room client
    eng::wallclockrecord::Share wall_;
    eng::RecordedReadings<eng::wallclockrecord::Instant> wallReadings_;
};
