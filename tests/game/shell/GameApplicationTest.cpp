/*
 * Runs the whole game in-process from a command line and a temporary data folder, then judges it
 * by its exit code, state dump, log, toast and stored profile. The code is 0 for a good run, 2 for
 * input that is refused, and 1 when something could not be written. Runs within one test share the
 * folder, so a later run starts from the profile the earlier one left; several tests depend on
 * that.
 */
#include "game/shell/GameApplication.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Toast.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class GameApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    // Builds the command line, parses it as the program would and runs the game. -1 marks a line
    // that did not parse, so a test that expects 0, 1 or 2 fails on it.
    int run(std::vector<std::string> args, bool headless = true) {
        args.insert(args.begin(), {"brassfield", "--data-dir", folder_.string()});
        if (headless) {
            args.insert(args.begin() + 1, "--headless");
        }
        std::vector<const char*> argv;
        // argv points into the strings of args, so args must not change after this loop; both
        // inserts come before it.
        for (const auto& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::string error;
        auto options = eng::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(options) << error;
        return options ? runGame(*options) : -1;
    }

    // Has to be declared before folder_, which is bound to its path while the members are
    // initialised in order.
    TempFolder temp_;
    const std::filesystem::path& folder_ = temp_.path();
};

TEST_F(GameApplicationTest, HeadlessRunDumpsTheStateAndSavesTheLastFrame) {
    const auto dump = folder_ / "state.json";
    ASSERT_EQ(
        run({"--scene", "Game-c#", "--pref", "PlayerFlag=5", "--pref", "Player2Flag=2", "--pref-text",
             "PlayerName=Ana", "--seconds", "3", "--dump-state", dump.string(), "--screenshot", "shot.png"}),
        0);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scene"], "Game-c#");
    EXPECT_EQ(state["match"]["p1ShootTime"], 9);
    EXPECT_EQ(state["match"]["p2ShootTime"], 9);
    // The match clock counts down and reads 57 after three seconds of the run; the tolerance
    // leaves room for rounding to whole frames.
    EXPECT_NEAR(state["match"]["gameTimer"].get<double>(), 57, 0.05);
    EXPECT_EQ(state["prefs"]["PlayerFlag"], 5);
    EXPECT_EQ(state["prefs"]["PlayerName"], "Ana");

    std::ifstream png(folder_ / "shot.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    // A PNG file has these letters in bytes 1 to 3, after one non-text byte. If the file is
    // missing, the array stays zero and the comparison fails.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "a bare file name lands in the data folder";
}

TEST_F(GameApplicationTest, AutoplayShootOutEndsAfterTenKicksWithTheResultOfTheGoals) {
    const auto dump = folder_ / "state.json";
    int computerGoals = 0;
    for (const char* seed : {"1", "2", "3", "4", "5"}) {
        SCOPED_TRACE(seed);
        ASSERT_EQ(run({"--seed", seed, "--scene", "Penalty-c#", "--autoplay", "--until-finished", "--seconds",
                       "400", "--dump-state", dump.string()}),
                  0);
        std::ifstream in(dump);
        const auto match = nlohmann::json::parse(in)["match"];
        // The run also ends with code 0 when its 400 s are used up, so the dump has to show that
        // the shoot-out really finished.
        ASSERT_TRUE(match["gameIsFinished"].get<bool>());
        const int mine = match["playerGoals"], theirs = match["opponentGoals"];
        // Ten kicks have been taken, five by each side, and the counter already stands at the next
        // one.
        EXPECT_EQ(match["penaltyRound"], 11);
        EXPECT_EQ(match["p1ResultArray"].size(), 5u);
        EXPECT_EQ(match["p2ResultArray"].size(), 5u);
        // 1 is a win for the player, 0 a loss and 2 a draw: 3 to 2 gives 1, 3 to 3 gives 2.
        EXPECT_EQ(match["matchResult"], mine > theirs ? 1 : mine < theirs ? 0 : 2);
        computerGoals += theirs;
    }
    // Summed over all five seeds, because a single shoot-out may well pass without a goal by the
    // computer.
    EXPECT_GT(computerGoals, 0) << "the computer's kicks can beat the bot's keeper";
}

TEST_F(GameApplicationTest, BadInputStopsBeforeTheRunWithAClearCode) {
    EXPECT_EQ(run({"--scene", "NoSuchScene"}), 2);
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // run reads it.
    std::ofstream(folder_ / "bad.txt") << "1 wiggle\n";
    EXPECT_EQ(run({"--script", (folder_ / "bad.txt").string()}), 2);
    // The scene and the script are input and give 2; a dump that has nowhere to go is output and
    // gives 1.
    EXPECT_EQ(run({"--dump-state", (folder_ / "missing" / "folder" / "x.json").string(), "--seconds", "0.1"}),
              1);
}

// A full disk accepts buffered bytes and refuses them only when they are flushed.
TEST_F(GameApplicationTest, AScreenshotOrDumpThatCannotBeWrittenFailsTheRun) {
    EXPECT_EQ(run({"--seconds", "0.1", "--screenshot", "/dev/full"}), 1);
    EXPECT_FALSE(eng::Log::contains("Screenshot saved"));
    EXPECT_EQ(run({"--seconds", "0.1", "--dump-state", "/dev/full"}), 1);
    EXPECT_TRUE(eng::Log::contains("Cannot write the state dump to '/dev/full'"));
}

TEST_F(GameApplicationTest, TextOfAnyBytesIsStoredAsIsAndDumpedAsValidJson) {
    // None of these bytes is valid UTF-8 where it stands: ff and fe never are, c3 needs a
    // continuation byte but meets a bracket, and 80 continues nothing. In the dump each of the
    // four becomes the replacement character ef bf bd, and the bracket survives.
    const std::string name = "Ana\xff\xfe\xc3(\x80";
    const auto dump = folder_ / "state.json";
    for (int run_ = 0; run_ < 2; ++run_) { // the stored value must not break later runs either
        ASSERT_EQ(
            run({"--pref-text", "PlayerName=" + name, "--seconds", "0.1", "--dump-state", dump.string()}), 0);
        std::ifstream in(dump);
        auto state = nlohmann::json::parse(in);
        EXPECT_EQ(state["prefs"]["PlayerName"], "Ana\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd(\xef\xbf\xbd");
    }
    // Read straight from the store, past the dump: the replacement happens only on the way to
    // JSON, and the profile keeps the player's bytes.
    ASSERT_TRUE(eng::PlayerPrefs::open(folder_ / "prefs.sqlite"));
    EXPECT_EQ(eng::PlayerPrefs::getString("PlayerName"), name);
    eng::PlayerPrefs::close();
}

TEST_F(GameApplicationTest, ADamagedProfileIsRestoredAndThePlayerIsTold) {
    ASSERT_EQ(run({"--pref", "PlayerMoney=320", "--pref", "PlayerNormalWins=4", "--seconds", "0.1"}), 0);
    // Cuts the database short. The next run is given no preferences, so the values it dumps must
    // come from the backup left by the first.
    std::filesystem::resize_file(folder_ / "prefs.sqlite", 5000);
    const auto dump = folder_ / "state.json";
    ASSERT_EQ(run({"--seconds", "0.1", "--dump-state", dump.string()}), 0);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["prefs"]["PlayerMoney"], 320);
    EXPECT_EQ(state["prefs"]["PlayerNormalWins"], 4);
    auto toast = eng::Toast::current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "Your saved profile was damaged; it has been restored from its last backup.");
}

// The profile cannot grow (as on a full disk): the run goes on, tells the player, and fails at the end.
TEST_F(GameApplicationTest, LostWritesAreShownAndFailTheRun) {
    // Creates the profile while files may still grow.
    ASSERT_EQ(run({"--seconds", "0.1"}), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The size limit is set in a child, because a lowered hard limit cannot normally be raised
    // again and would hamper every later test in this process.
    if (child == 0) {
        // Room for the store's shared-memory index, not for more than a few frames of its log.
        std::signal(SIGXFSZ, SIG_IGN);
        // The limit holds for each file. With SIGXFSZ ignored, a write beyond it returns an error
        // instead of ending the process.
        const rlimit limit{32768, 32768};
        setrlimit(RLIMIT_FSIZE, &limit);
        eng::Log::clear();
        std::vector<std::string> args;
        for (int i = 0; i < 20; ++i) {
            args.insert(args.end(), {"--pref", "Team-" + std::to_string(i) + "-PowerUp=1"});
        }
        // PlayerMoney comes last, after twenty writes have used up the room, so its failure is the
        // one to look for in the log.
        args.insert(args.end(), {"--pref", "PlayerMoney=5", "--seconds", "0.1"});
        const int code = run(args);
        auto toast = eng::Toast::current();
        const bool told = toast && toast->text == "Your progress could not be saved.";
        const bool logged = eng::Log::contains("PlayerPrefs: writing \"PlayerMoney\" failed");
        // _exit leaves without running destructors, so the child does not remove the folder its
        // parent still uses. A failing code tells what went wrong: a run that returned 0, with the
        // toast shown but no log line, gives 20 + 0 + 2 = 22.
        _exit(code == 1 && told && logged ? 0 : 20 + code * 4 + (told ? 2 : 0) + (logged ? 1 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // False if a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A window's terminal shows only problems; the whole log goes to a file in the data folder.
TEST_F(GameApplicationTest, AWindowedRunLogsToItsDataFolderAndKeepsTheTerminalForProblems) {
    for (bool verbose : {false, true}) {
        // The out-of-range GameTime provokes a known warning, which has to reach the terminal with
        // and without --verbose.
        std::vector<std::string> args{"--scene", "Game-c#", "--seconds", "0.2", "--pref", "GameTime=9"};
        if (verbose) {
            args.push_back("--verbose");
        }
        eng::Log::setEcho(true);
        testing::internal::CaptureStderr();
        const int code = run(args, false);
        const std::string terminal = testing::internal::GetCapturedStderr();
        eng::Log::setEcho(false);
        ASSERT_EQ(code, 0) << terminal;
        EXPECT_NE(terminal.find("[warning] \"GameTime\" holds 9"), std::string::npos) << terminal;
        // The info line is on the terminal exactly when --verbose was given.
        EXPECT_EQ(terminal.find("[info] P1 shoot time") != std::string::npos, verbose) << terminal;
    }
    std::ifstream file(folder_ / "brassfield.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("[info] P1 shoot time"), std::string::npos);
    EXPECT_NE(text.str().find("[warning] \"GameTime\" holds 9"), std::string::npos);
}

} // namespace
