#include "game/replay/ReplayRun.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/replay/RecordingFile.h"
#include "game/replay/ReplayCheck.h"

#include <iostream>

std::unique_ptr<ReplayRun> ReplayRun::open(const std::filesystem::path& file, int& exitCode) {
    std::string error;
    auto recording = eng::RecordingFile::read(file, error);
    if (!recording) {
        std::cerr << "brassfield: cannot play the replay " << error << "\n";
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
    return std::unique_ptr<ReplayRun>(
        new ReplayRun(eng::ReplayPlayer(std::move(*recording)), std::move(profile)));
}

int ReplayRun::playHeadless(eng::Engine& engine) {
    while (!player_.finished() && !engine.quitRequested()) {
        player_.playFrame(engine);
    }
    return reproducesRecordedEnd(player_.recording()) ? 0 : 4;
}
