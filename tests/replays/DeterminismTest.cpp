// The committed recordings (scripts/record-replays.sh makes them) must replay to the state stored in
// them. A change that alters the simulation on purpose makes them again, and says so.
#include "tests/replays/GameRun.h"
#include "tests/replays/Modes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One for each recorded mode.
std::vector<fs::path> committedRecordings() {
    std::vector<fs::path> found;
    for (const auto& mode : RecordedMode::all()) {
        found.push_back(fs::path(BRASSFIELD_REPLAY_DIR) / "recordings" / (mode.name + ".bfr"));
    }
    return found;
}

GameRun replay(const fs::path& file, const TempFolder& folder,
               const std::vector<std::string>& environment = {}) {
    return GameRun::of(
        {"--headless", "--data-dir", (folder.path() / "data").string(), "--replay", file.string()},
        folder.path() / "replay.log", environment);
}

TEST(DeterminismTest, EveryCommittedRecordingReplaysToItsRecordedEnd) {
    const auto recordings = committedRecordings();
    ASSERT_GE(recordings.size(), 5u);
    for (const auto& file : recordings) {
        ASSERT_TRUE(fs::exists(file)) << file << " is missing: scripts/record-replays.sh makes it";
        TempFolder folder;
        const GameRun run = replay(file, folder);
        EXPECT_EQ(run.code, 0) << file.filename() << ":\n" << run.errors;
    }
}

// The check is worth having only if it notices a changed simulation: a little more drag on every
// body is enough for each match to end elsewhere.
TEST(DeterminismTest, AChangedPhysicsSettingFailsTheCheck) {
    for (const auto& file : committedRecordings()) {
        TempFolder folder;
        const GameRun run = replay(file, folder, {"BRASSFIELD_LINEAR_DRAG_SCALE=1.2"});
        EXPECT_EQ(run.code, 4) << file.filename() << ":\n" << run.errors;
        EXPECT_NE(run.errors.find("The replay did not reproduce its recorded end"), std::string::npos)
            << file.filename();
    }
}

} // namespace
