// The game program records its matches and plays them back headless to the same end.
#include "engine/replay/RecordingFile.h"
#include "tests/replays/GameRun.h"
#include "tests/replays/Modes.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Looks at the folder itself and not below it, so saved copies are not counted with the
// recordings. The error code turns a missing folder into an empty list instead of an exception.
// Directory order is unspecified, hence the sort.
std::vector<fs::path> recordingsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".bfr") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The headless dump of a replay equals the original run's dump, and the replay leaves the
// player's profile exactly as it was (no coin paid twice).
TEST(ReplayRunTest, EachModeReplaysToTheOriginalDumpWithoutTouchingTheProfile) {
    const auto modes = RecordedMode::all();
    // Guards against a short or empty list, with which the loop below would pass without testing
    // much.
    ASSERT_GE(modes.size(), 5u);
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // A new folder for each mode, so that exactly one recording can be expected below.
        TempFolder folder;
        const fs::path data = folder.path() / "data";
        std::vector<std::string> args = RecordedMode::commonOptions();
        args.insert(args.end(),
                    {"--data-dir", data.string(), "--dump-state", (folder.path() / "played.json").string()});
        args.insert(args.end(), mode.options.begin(), mode.options.end());
        const GameRun played = GameRun::of(args, folder.path() / "played.log");
        ASSERT_EQ(played.code, 0) << played.errors;
        const auto recordings = recordingsIn(data / "replays");
        ASSERT_EQ(recordings.size(), 1u) << played.errors;

        // Read between the two runs: the match itself may change the profile, the replay may not.
        const std::string profileBefore = fileBytes(data / "prefs.sqlite");
        // Same data folder, but none of the mode's options: the replay has to take what it needs
        // from the recording.
        const GameRun replayed =
            GameRun::of({"--headless", "--data-dir", data.string(), "--replay", recordings[0].string(),
                         "--dump-state", (folder.path() / "replayed.json").string()},
                        folder.path() / "replayed.log");
        ASSERT_EQ(replayed.code, 0) << replayed.errors;
        EXPECT_NE(replayed.errors.find("The replay reproduced its recorded end"), std::string::npos);
        // Compared byte for byte, so even a different order of fields in the dump would fail.
        EXPECT_EQ(fileBytes(folder.path() / "replayed.json"), fileBytes(folder.path() / "played.json"));
        EXPECT_EQ(fileBytes(data / "prefs.sqlite"), profileBefore);
        EXPECT_EQ(recordingsIn(data / "replays").size(), 1u) << "a replay records nothing";
    }
}

// Both "Save replay" buttons (the result panel's and the summary's) keep the match's recording
// under a name with the teams, which the library's pruning never removes.
TEST(ReplayRunTest, SaveReplayButtonsKeepTheMatchRecording) {
    TempFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path script = folder.path() / "save.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the game starts. The run lasts 80 seconds to leave room for the second tap at 78.
    std::ofstream(script) << "75 tap SaveReplayBtn\n78 tap SummarySaveReplayBtn\n";
    const GameRun run =
        GameRun::of({"--headless", "--data-dir", data.string(), "--seed", "7", "--autoplay", "--scene",
                     "Game-c#", "--pref", "GameTime=0", "--pref", "PlayerFlag=5", "--pref", "OpponentFlag=2",
                     "--script", script.string(), "--seconds", "80"},
                    folder.path() / "run.log");
    ASSERT_EQ(run.code, 0) << run.errors;
    const auto recorded = recordingsIn(data / "replays");
    ASSERT_EQ(recorded.size(), 1u);
    const auto saved = recordingsIn(data / "replays" / "saved");
    // One match saved by two buttons gives two files, while the recording itself stays single.
    ASSERT_EQ(saved.size(), 2u) << run.errors;
    for (const auto& file : saved) {
        EXPECT_TRUE(file.filename().string().starts_with("brassfield-")) << file;
        // Both copies are of one match and may want the same name; the second then ends in "-2".
        // The team numbers are the PlayerFlag and OpponentFlag given above.
        EXPECT_TRUE(file.filename().string().ends_with("-team5-vs-team2.bfr") ||
                    file.filename().string().ends_with("-team5-vs-team2-2.bfr"))
            << file;
        // Each save is an exact copy of the match's recording, not a new encoding.
        EXPECT_EQ(fileBytes(file), fileBytes(recorded[0]));
        EXPECT_NE(run.errors.find("Replay saved: " + file.string()), std::string::npos) << run.errors;
    }
}

// A file that is not a good replay is refused with a clear message and exit code 2.
TEST(ReplayRunTest, BadFilesAreRefusedWithExitCodeTwo) {
    TempFolder folder;
    eng::Recording recording;
    recording.scene = "Game-c#";
    recording.screen = {1280, 720};
    const std::string good = eng::RecordingFile::encode(recording);
    std::string tampered = good;
    // Flips one bit near the end and keeps the length, so the file is not cut short and the
    // checksum has to catch it.
    tampered[tampered.size() - 5] ^= 0x20;
    std::string newer = good;
    // Swaps the version digit in place and leaves the rest alone; the refusal must speak of the
    // version, not of damage.
    newer.replace(0, std::string("BRASSFIELD-REPLAY 1").size(), "BRASSFIELD-REPLAY 9");
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"foreign", "GIF89a and then some", "not a replay of this game"},
        {"tampered", tampered, "checksum does not match"},
        {"newer", newer, "made by a newer version of the game"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder.path() / (std::string(c.name) + ".bfr");
        // Binary mode keeps the bytes as encoded, with no newline translation. The stream closes
        // with the statement, before the game opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const GameRun run = GameRun::of(
            {"--headless", "--data-dir", (folder.path() / "data").string(), "--replay", file.string()},
            folder.path() / "run.log");
        EXPECT_EQ(run.code, 2) << c.name;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.name << ": " << run.errors;
    }
    // Nothing was ever written at this path: the exit code is the same, but the message is about
    // reading.
    const GameRun missing = GameRun::of({"--headless", "--replay", (folder.path() / "nowhere.bfr").string()},
                                        folder.path() / "run.log");
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.errors.find("cannot read"), std::string::npos) << missing.errors;
}

} // namespace
