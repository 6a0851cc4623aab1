// Online matches between two game processes are recorded on both devices, and each device's
// recording plays back headless, with no room server, to that device's own end.
#include "engine/replay/RecordingFile.h"
#include "tests/support/OnlinePair.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

const OnlinePrograms kPrograms{BRASSFIELD_GAME_BIN, BRASSFIELD_ROOMS_BIN};

struct Replayed {
    int code = -1;
    std::string log;
};

class OnlineReplayTest : public ::testing::Test {
  protected:
    // The one recording a side's run left in its data folder.
    fs::path recordingOf(const OnlinePair& pair, int side) {
        std::vector<fs::path> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(pair.file(pair.name(side)) / "replays", ec)) {
            if (entry.path().extension() == ".bfr") {
                found.push_back(entry.path());
            }
        }
        EXPECT_EQ(found.size(), 1u) << pair.log(side);
        return found.empty() ? fs::path() : found.front();
    }

    // Played on the given data folder (the player's own, by default a viewer's).
    Replayed replay(const fs::path& file, const std::string& name, fs::path data = {}) {
        const fs::path out = folder.path() / (name + ".replay");
        if (data.empty()) {
            data = folder.path() / "viewer";
        }
        ChildProcess run({BRASSFIELD_GAME_BIN, "--headless", "--data-dir", data.string(), "--replay",
                          file.string(), "--dump-state", out.string() + ".json"},
                         out.string() + ".out", out.string() + ".err");
        const int code = run.wait(120);
        return {code, readFile(out.string() + ".err")};
    }
    std::string replayedDump(const std::string& name) {
        return readFile(folder.path() / (name + ".replay.json"));
    }

    // The recording with each frame's room record changed by edit, signed again as a good file.
    fs::path rewritten(const fs::path& file, const std::string& name,
                       const std::function<void(nlohmann::json& frameServices)>& edit) {
        std::string error;
        auto recording = eng::RecordingFile::read(file, error);
        EXPECT_TRUE(recording) << error;
        for (auto& frame : recording->frames) {
            edit(frame.services);
        }
        const fs::path target = folder.path() / (name + ".bfr");
        EXPECT_TRUE(eng::RecordingFile::write(*recording, target, error)) << error;
        return target;
    }

    // Each side's recording replays on that side's own data folder to the dump its run wrote at its
    // end, once the pair and its room server are gone, and leaves the profile as it was.
    void expectEachSideReplaysToItsOwnDump(std::unique_ptr<OnlinePair> pair) {
        fs::path recordings[2], data[2];
        std::string dumps[2];
        for (int side = 0; side < 2; ++side) {
            data[side] = pair->file(pair->name(side));
            ASSERT_TRUE(pair->match(side)["gameIsFinished"]) << pair->log(side);
            recordings[side] = recordingOf(*pair, side);
            dumps[side] = readFile(pair->file(pair->name(side) + ".json"));
        }
        const std::string names[2] = {pair->name(0), pair->name(1)};
        pair.reset();
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(names[side]);
            const std::string profile = readFile(data[side] / "prefs.sqlite");
            const Replayed run = replay(recordings[side], names[side], data[side]);
            ASSERT_EQ(run.code, 0) << run.log;
            EXPECT_NE(run.log.find("The replay reproduced its recorded end"), std::string::npos) << run.log;
            EXPECT_EQ(replayedDump(names[side]), dumps[side]);
            EXPECT_EQ(readFile(data[side] / "prefs.sqlite"), profile);
        }
    }

    TempFolder folder;
};

} // namespace

TEST_F(OnlineReplayTest, BothDevicesReplayTheirOwnMatchAndTheRoomRecordsAreWhatDecidesIt) {
    auto pair =
        std::make_unique<OnlinePair>(kPrograms, folder.path(), 1, 0, FaultProxy::Faults{0, 30, 20, 0, 0});
    ASSERT_TRUE(pair->ready());
    pair->start(12, 60);
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(pair->wait(side, 90), 0) << pair->log(side);
    }
    const fs::path guestRecording = recordingOf(*pair, 1);
    expectEachSideReplaysToItsOwnDump(std::move(pair));

    // Without what arrived from the room, the guest's match goes another way.
    const Replayed deaf = replay(
        rewritten(guestRecording, "deaf", [](nlohmann::json& services) { services.erase("room"); }), "deaf");
    EXPECT_EQ(deaf.code, 4) << deaf.log;
    EXPECT_NE(deaf.log.find("The replay did not reproduce its recorded end"), std::string::npos) << deaf.log;

    // A record changed into something that does not read is refused before anything plays.
    bool changed = false;
    const fs::path damaged = rewritten(guestRecording, "damaged", [&](nlohmann::json& services) {
        if (!changed && services.contains("room") && services["room"].contains("arrived")) {
            services["room"]["arrived"][0][1] = "b5ff00";
            changed = true;
        }
    });
    ASSERT_TRUE(changed) << "the guest heard the room during the match";
    const Replayed refused = replay(damaged, "damaged");
    EXPECT_EQ(refused.code, 2) << refused.log;
    EXPECT_NE(refused.log.find("the room record: a packet that arrived is not a message that reads"),
              std::string::npos)
        << refused.log;
}

TEST_F(OnlineReplayTest, AMatchWithALinkCutAndASeatTakenBackReplaysOnBothDevices) {
    auto pair = std::make_unique<OnlinePair>(kPrograms, folder.path(), 1, 30, FaultProxy::Faults{});
    ASSERT_TRUE(pair->ready());
    pair->start(20, 90);
    ASSERT_TRUE(pair->bothLog("Game time for OnlineMode", 40)) << pair->log(0) << pair->log(1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    pair->proxy(1).cut(6);
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(pair->wait(side, 120), 0) << pair->log(side);
    }
    ASSERT_TRUE(pair->logged(1, "back in the match")) << pair->log(1);
    expectEachSideReplaysToItsOwnDump(std::move(pair));
}

// The host's run ends with its match still open (its seat remembered until a wall-clock moment):
// its recording ends there and replays to it, and so does the guest's, whose match ends without it.
TEST_F(OnlineReplayTest, AMatchLeftOpenReplaysToWhereEachDeviceLeftIt) {
    OnlinePair pair(kPrograms, folder.path(), 1, 30, FaultProxy::Faults{});
    ASSERT_TRUE(pair.ready());
    pair.startHost(90, 30);
    pair.startGuest(90, 90);
    ASSERT_TRUE(pair.bothLog("Game time for OnlineMode", 28)) << pair.log(0) << pair.log(1);
    for (int side = 0; side < 2; ++side) {
        ASSERT_EQ(pair.wait(side, 90), 0) << pair.log(side);
    }
    ASSERT_FALSE(pair.match(0)["gameIsFinished"]) << pair.log(0);
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(pair.name(side));
        const Replayed run = replay(recordingOf(pair, side), pair.name(side));
        EXPECT_EQ(run.code, 0) << run.log;
        EXPECT_NE(run.log.find("The replay reproduced its recorded end"), std::string::npos) << run.log;
    }
}
