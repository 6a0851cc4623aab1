/*
 * Checks the key-value store behind PlayerPrefs: what reads return after each kind of write, and
 * what is still there after a reopen, a save or a killed process. A table of cases covers single
 * operations, each read twice, before and after reopening the file. The tests after it cover a
 * closed store, failed and switched opens, and the write-ahead log. The last two fork a writer and
 * kill it. The store is static and shared by the whole process, so the tests rely on the TempPrefs
 * fixture for a file of their own.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using eng::PlayerPrefs;

namespace {

// No case stores -7 or "none", so reading one of them back proves that the key is missing or holds
// the other type.
constexpr int kIntDefault = -7;
const std::string kTextDefault = "none";

// One row of the table: act does the writes, then key is read in three ways. Both values are
// always expected, whatever the type: for a key stored as text, exists is true and intValue is the
// default.
struct StoreCase {
    const char* name;
    std::function<void()> act;
    std::string key;
    bool exists;
    int intValue;
    std::string textValue;
};

// googletest finds this by its name and uses it to print a failing case; otherwise it would print
// the raw bytes of the struct.
void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Pasted into an SQL statement, this would close the quoted literal and drop the table. It serves
// as key and value at once, and both must come back unchanged.
const std::string kHostileText = "x'); DROP TABLE prefs; --";

// The rows copy kTextDefault and kHostileText at start-up, so those strings must stay defined
// above the table. Types are never converted: the text "42" reads as -7 through getInt, not as 42.
const StoreCase kStoreCases[] = {
    {"MissingKey", [] {}, "PlayerMoney", false, kIntDefault, kTextDefault},
    {"Int", [] { PlayerPrefs::setInt("PlayerMoney", 250); }, "PlayerMoney", true, 250, kTextDefault},
    {"Text", [] { PlayerPrefs::setString("PlayerName", "Ada"); }, "PlayerName", true, kIntDefault, "Ada"},
    {"EmptyTextIsStored", [] { PlayerPrefs::setString("LoggedType", ""); }, "LoggedType", true, kIntDefault,
     ""},
    {"NumericTextStaysText", [] { PlayerPrefs::setString("GameTime", "42"); }, "GameTime", true, kIntDefault,
     "42"},
    {"IntOverText",
     [] {
         // A key holds one value of one type. The later int replaces the text, so getString falls
         // back to its default; the next case does the same the other way round.
         PlayerPrefs::setString("GameMode", "one");
         PlayerPrefs::setInt("GameMode", 3);
     },
     "GameMode", true, 3, kTextDefault},
    {"TextOverInt",
     [] {
         PlayerPrefs::setInt("GameMode", 3);
         PlayerPrefs::setString("GameMode", "one");
     },
     "GameMode", true, kIntDefault, "one"},
    {"IntOverInt",
     [] {
         PlayerPrefs::setInt("PlayerMoney", 1);
         PlayerPrefs::setInt("PlayerMoney", 2);
     },
     "PlayerMoney", true, 2, kTextDefault},
    {"IntMinimum", [] { PlayerPrefs::setInt("k", std::numeric_limits<int>::min()); }, "k", true,
     std::numeric_limits<int>::min(), kTextDefault},
    {"IntMaximum", [] { PlayerPrefs::setInt("k", std::numeric_limits<int>::max()); }, "k", true,
     std::numeric_limits<int>::max(), kTextDefault},
    {"KeysAreCaseSensitive", [] { PlayerPrefs::setInt("PlayerMoney", 5); }, "playermoney", false, kIntDefault,
     kTextDefault},
    {"HostileKeyAndValueStoredVerbatim", [] { PlayerPrefs::setString(kHostileText, kHostileText); },
     kHostileText, true, kIntDefault, kHostileText},
    {"Utf8Text", [] { PlayerPrefs::setString("PlayerName", "Mañana ⚽"); }, "PlayerName", true, kIntDefault,
     "Mañana ⚽"},
    {"DeletedKeyReadsAsMissing",
     [] {
         PlayerPrefs::setInt("shopTeam-3", 1);
         PlayerPrefs::deleteKey("shopTeam-3");
     },
     "shopTeam-3", false, kIntDefault, kTextDefault},
    {"DeleteLeavesOtherKeys",
     [] {
         PlayerPrefs::setInt("shopTeam-3", 1);
         PlayerPrefs::setInt("shopTeam-4", 1);
         PlayerPrefs::deleteKey("shopTeam-3");
     },
     "shopTeam-4", true, 1, kTextDefault},
    {"DeleteMissingKeyIsHarmless", [] { PlayerPrefs::deleteKey("never-written"); }, "never-written", false,
     kIntDefault, kTextDefault},
    {"DeleteAll",
     [] {
         PlayerPrefs::setInt("PlayerMoney", 10);
         PlayerPrefs::setString("GAME_LANGUAGE", "SP");
         PlayerPrefs::deleteAll();
     },
     "GAME_LANGUAGE", false, kIntDefault, kTextDefault},
    {"WriteAfterDeleteAll",
     [] {
         // Clearing the store must not stop later writes to the same key from landing.
         PlayerPrefs::setInt("GlobalMusicPlay", 0);
         PlayerPrefs::deleteAll();
         PlayerPrefs::setInt("GlobalMusicPlay", 1);
     },
     "GlobalMusicPlay", true, 1, kTextDefault},
};

class PlayerPrefsCase : public TempPrefs, public ::testing::WithParamInterface<StoreCase> {
  protected:
    static void expectStored(const StoreCase& c) {
        EXPECT_EQ(PlayerPrefs::hasKey(c.key), c.exists);
        EXPECT_EQ(PlayerPrefs::getInt(c.key, kIntDefault), c.intValue);
        EXPECT_EQ(PlayerPrefs::getString(c.key, kTextDefault), c.textValue);
    }
};

TEST_P(PlayerPrefsCase, ReadsBackAndSurvivesReopen) {
    const StoreCase& c = GetParam();
    // Cleared first so that the check at the end sees only lines from this case.
    eng::Log::clear();
    c.act();
    {
        SCOPED_TRACE("while open");
        expectStored(c);
    }
    // The second round of reads comes from the file opened anew, not from anything held in memory
    // since the write.
    reopen();
    {
        SCOPED_TRACE("after reopen");
        expectStored(c);
    }
    // No case may log a complaint, not even deleting a key that was never written.
    EXPECT_FALSE(eng::Log::contains("PlayerPrefs"));
}

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Store, PlayerPrefsCase, ::testing::ValuesIn(kStoreCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

using PlayerPrefsTest = TempPrefs;

TEST_F(PlayerPrefsTest, AllListsEveryKeyWithItsType) {
    PlayerPrefs::setInt("b", 2);
    PlayerPrefs::setString("a", "text");
    PlayerPrefs::setInt("c", -1);
    PlayerPrefs::deleteKey("c");
    const std::map<std::string, PlayerPrefs::Value> expected{{"a", std::string("text")}, {"b", 2}};
    EXPECT_EQ(PlayerPrefs::all(), expected);
    PlayerPrefs::deleteAll();
    EXPECT_TRUE(PlayerPrefs::all().empty());
}

TEST_F(PlayerPrefsTest, ClosedStoreReadsDefaultsAndLogsEachLostWrite) {
    PlayerPrefs::setInt("kept", 1);
    PlayerPrefs::close();
    // Cleared after the close, so the counts below cover only the calls made on the closed store.
    eng::Log::clear();
    EXPECT_FALSE(PlayerPrefs::isOpen());
    EXPECT_EQ(PlayerPrefs::getInt("kept", 9), 9);
    EXPECT_EQ(PlayerPrefs::getString("kept", "d"), "d");
    EXPECT_FALSE(PlayerPrefs::hasKey("kept"));
    EXPECT_TRUE(PlayerPrefs::all().empty());
    EXPECT_TRUE(eng::Log::lines().empty()) << "reads must stay silent";

    PlayerPrefs::setInt("PlayerMoney", 100);
    PlayerPrefs::setString("PlayerName", "Ada");
    PlayerPrefs::deleteKey("kept");
    PlayerPrefs::deleteAll();
    PlayerPrefs::save();
    // One line for each of the five calls above, save() included. The two that set a value also
    // name their key in quotes.
    EXPECT_EQ(eng::Log::count("PlayerPrefs: no store is open"), 5u);
    EXPECT_EQ(eng::Log::count("\"PlayerMoney\""), 1u);
    EXPECT_EQ(eng::Log::count("\"PlayerName\""), 1u);

    // The lost calls are not queued for later: "kept" outlives both deletes, and PlayerMoney was
    // never stored.
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("kept"), 1);
    EXPECT_FALSE(PlayerPrefs::hasKey("PlayerMoney"));
}

// A folder where the file should be is not a damaged store: nothing is moved, the open fails.
TEST_F(PlayerPrefsTest, OpenFailsClearlyWhenThePathIsAFolder) {
    const auto folder = prefsFile().parent_path() / "a-folder";
    std::filesystem::create_directories(folder);
    eng::Log::clear();
    EXPECT_FALSE(PlayerPrefs::open(folder));
    // A failed open does not fall back to the store that was open before it.
    EXPECT_FALSE(PlayerPrefs::isOpen());
    EXPECT_TRUE(eng::Log::contains(folder.string())) << "the error names the file";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(PlayerPrefsTest, OpeningAnotherFileSwitchesStores) {
    PlayerPrefs::setInt("PlayerMoney", 7);
    // The test does not create "nested", so open() has to make the missing folder.
    const auto other = prefsFile().parent_path() / "nested" / "other.db";
    ASSERT_TRUE(PlayerPrefs::open(other));
    EXPECT_FALSE(PlayerPrefs::hasKey("PlayerMoney"));
    PlayerPrefs::setInt("PlayerMoney", 8);
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 7);
}

// Writes go to the write-ahead log; only save() must bring them into the main file.
TEST_F(PlayerPrefsTest, SaveMovesWritesIntoTheMainFile) {
    const auto folder = prefsFile().parent_path();
    PlayerPrefs::setInt("PlayerMoney", 500);
    // Copies the main file alone, without the log beside it, which is where the write of 500 still
    // is.
    std::filesystem::copy_file(prefsFile(), folder / "before.db");
    eng::Log::clear();
    PlayerPrefs::save();
    EXPECT_FALSE(eng::Log::contains("PlayerPrefs")) << eng::Log::lines().front();
    // Taken while the store is still open, so that save() and not a close has brought the write
    // into the file.
    std::filesystem::copy_file(prefsFile(), folder / "after.db");

    ASSERT_TRUE(PlayerPrefs::open(folder / "before.db"));
    EXPECT_FALSE(PlayerPrefs::hasKey("PlayerMoney")) << "the write should still sit in the log";
    ASSERT_TRUE(PlayerPrefs::open(folder / "after.db"));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 500);
}

// A write counts once it returns: a process killed right after it must not lose it.
TEST_F(PlayerPrefsTest, WriteSurvivesKillRightAfterItReturns) {
    PlayerPrefs::close(); // an open connection must not be shared with the child
    constexpr int kBatch = 300;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves through _exit so that it does not run the test program's own exit handlers.
    // Code 3 means the store did not open, and 4 that the kill had no effect; the parent prints
    // the code if no signal ended the child.
    if (child == 0) {
        if (!PlayerPrefs::open(prefsFile())) {
            _exit(3);
        }
        for (int i = 0; i < kBatch; ++i) {
            PlayerPrefs::setInt("Team-" + std::to_string(i) + "-PowerUp", i);
        }
        PlayerPrefs::setString("PlayerName", "Ada");
        PlayerPrefs::setInt("PlayerMoney", 1234);
        // SIGKILL cannot be caught, so no close, save or destructor runs after the last write.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 1234);
    EXPECT_EQ(PlayerPrefs::getString("PlayerName"), "Ada");
    int found = 0;
    for (int i = 0; i < kBatch; ++i) {
        // The default of -1 matches no index, so a lost key is never counted, not even the one
        // whose value is 0.
        found += PlayerPrefs::getInt("Team-" + std::to_string(i) + "-PowerUp", -1) == i ? 1 : 0;
    }
    EXPECT_EQ(found, kBatch);
}

// Keys written together are never split by a kill: a paid balance always has its record.
TEST_F(PlayerPrefsTest, KeysWrittenTogetherSurviveAKillAllOrNone) {
    PlayerPrefs::close();
    for (int round = 0; round < 5; ++round) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (!PlayerPrefs::open(prefsFile())) {
                _exit(3);
            }
            // Carries on from the balance the last round left, so the values keep growing from
            // round to round. The loop has no end of its own; the parent's kill stops it.
            for (int i = PlayerPrefs::getInt("PlayerMoney") + 1;; ++i) {
                // Both keys go in one call, so a kill may leave 41 and 41 or 42 and 42, but never
                // 42 and 41.
                PlayerPrefs::setInts({{"PlayerMoney", i}, {"StoreTransaction-paid", i}});
            }
        }
        // Waits 10, 17, 24, 31 and 38 milliseconds, so that the kills hit the writer at different
        // points.
        usleep(static_cast<useconds_t>(10000 + 7000 * round));
        kill(child, SIGKILL);
        // The child must be gone before the parent opens the same file.
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
        EXPECT_EQ(PlayerPrefs::getInt("StoreTransaction-paid"), PlayerPrefs::getInt("PlayerMoney")) << round;
        // Closed again before the next fork, so that no open connection passes to the child.
        PlayerPrefs::close();
    }
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    // If no child had written anything, both keys would read alike in each round and the test
    // would pass without proving anything.
    EXPECT_GT(PlayerPrefs::getInt("PlayerMoney"), 0) << "the writer got going";
}

} // namespace
