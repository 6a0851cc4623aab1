/*
 * Feeds a recording back into the game in place of live input, room traffic and clock. open reads
 * the file and prepares a profile, onlineService creates the connection, begin restores the start
 * and installs the per-frame feed, and playHeadless runs to the end and judges the result.
 * onlineService must come before begin, which uses uplink_ without a null check.
 */
#include "game/replay/ReplayRun.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/replay/RecordingFile.h"
#include "game/online/OnlineService.h"
#include "game/replay/ReplayCheck.h"
#include "game/shell/WallClock.h"
#include "services/rooms/RecordedRoomUplink.h"

#include <iostream>

std::unique_ptr<ReplayRun> ReplayRun::open(const std::filesystem::path& file, int& exitCode) {
    std::string error;
    auto recording = eng::RecordingFile::read(file, error);
    // Each step runs only if the one before gave a value, so testing `wall` alone catches a
    // failure in any of the three, and `error` holds that step's reason.
    auto room = recording ? roomrecord::shareOf(*recording, error) : std::nullopt;
    auto wall = room ? eng::wallclockrecord::shareOf(*recording, error) : std::nullopt;
    if (!wall) {
        std::cerr << "brassfield: cannot play the replay " << (recording ? file.string() + ": " : "") << error
                  << "\n";
        exitCode = 2;
        return nullptr;
    }
    if (recording->program != BRASSFIELD_VERSION) {
        eng::Log::warning("The replay was made by version " + recording->program + " of the game; this is " +
                          BRASSFIELD_VERSION + ", which may play it differently");
    }
    auto profile = eng::ThrowawayProfile::open(recording->prefs, error);
    if (!profile) {
        std::cerr << "brassfield: " << error << "\n";
        exitCode = 1;
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. The recording is moved only now,
    // after its preferences and both shares have been read.
    return std::unique_ptr<ReplayRun>(new ReplayRun(eng::ReplayPlayer(std::move(*recording)),
                                                    std::move(profile), std::move(*room), std::move(*wall)));
}

std::unique_ptr<OnlineService> ReplayRun::onlineService() {
    auto uplink = std::make_unique<RecordedRoomUplink>();
    // Kept before ownership moves into the service; the pointer is valid only while that uplink
    // lives, and playHeadless still reads it after the last frame.
    uplink_ = uplink.get();
    return OnlineService::offline(std::move(uplink));
}

ReplayRun::~ReplayRun() {
    if (!wall_.empty()) {
        WallClock::set({});
    }
}

void ReplayRun::begin(eng::Engine& engine, RoomClient& room) {
    player_.restoreStart(engine);
    if (room_.start) {
        room.restore(*room_.start);
    }
    uplink_->play(room_.beforeFirstFrame);
    // A recording that never read the wall clock leaves it running.
    if (!wall_.empty()) {
        wallReadings_.replace(wall_.beforeFirstFrame);
        WallClock::set([this] { return wallReadings_.take(); });
    }
    player_.setFrameHook([this](std::size_t recordedFrame) {
        // Static, so a frame without room traffic can refer to an empty entry without building
        // one.
        static const roomrecord::Frame kNothing;
        auto heard = room_.frames.find(recordedFrame);
        uplink_->play(heard == room_.frames.end() ? kNothing : heard->second);
        auto wall = wall_.frames.find(recordedFrame);
        wallReadings_.replace(wall == wall_.frames.end() ? std::vector<eng::wallclockrecord::Instant>{}
                                                         : wall->second);
    });
}

int ReplayRun::playHeadless(eng::Engine& engine) {
    while (!player_.finished() && !engine.quitRequested()) {
        player_.playFrame(engine);
    }
    // Extra clock readings only cause a warning; the exit code depends on the final state alone.
    if (long long extra = uplink_->unrecordedReadings() + wallReadings_.unrecorded(); extra > 0) {
        eng::Log::warning(
            eng::cat("The replay read a recorded clock ", extra, " time(s) more than the recording holds"));
    }
    return reproducesRecordedEnd(player_.recording()) ? 0 : 4;
}
