/*
 * Stores four recordings in a folder that already holds old ones, with a limit of three, and
 * checks what is left. The library is given the folder and the limit, prunes as it stores, and
 * lists what remains.
 */
#include "engine/replay/ReplayLibrary.h"
#include "engine/replay/RecordingFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The newest recordings stay, the oldest go; files that are not recordings are left alone.
TEST(ReplayLibraryTest, KeepsTheNewestAndLeavesOtherFilesAlone) {
    TempFolder folder;
    const auto replays = folder.path() / "replays";
    std::filesystem::create_directories(replays / "saved");
    std::ofstream(replays / "saved" / "brassfield-kept.bfr") << "kept";
    std::ofstream(replays / "notes.txt") << "mine";
    // older than any the library writes now
    for (const char* old : {"replay-20000101-000000-001.bfr", "replay-20000101-000000-002.bfr"}) {
        // With these two and the four stored below there are six, so three have to go.
        std::ofstream(replays / old) << "old";
    }
    const eng::ReplayLibrary library(replays, 3);
    eng::Recording recording;
    recording.scene = "Game-c#";
    recording.screen = {1280, 720};
    std::vector<std::filesystem::path> written;
    for (int i = 0; i < 4; ++i) {
        std::string error;
        // The same recording is stored each time, so the four files must still get names of their
        // own.
        auto file = library.store(recording, error);
        ASSERT_TRUE(file) << error;
        written.push_back(*file);
    }
    // The comparison covers order too: recordings lists the oldest first.
    EXPECT_EQ(library.recordings(), (std::vector<std::filesystem::path>{written[1], written[2], written[3]}));
    std::string error;
    EXPECT_TRUE(eng::RecordingFile::read(written[3], error)) << error;
    EXPECT_TRUE(std::filesystem::exists(replays / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(replays / "saved" / "brassfield-kept.bfr"));
}

} // namespace
