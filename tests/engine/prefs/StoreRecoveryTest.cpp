#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProfileTorture.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

using eng::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

constexpr int kFillerKeys = 300; // enough for the values to span several pages

void overwrite(const fs::path& file, std::streamoff offset, size_t bytes, char with) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(offset);
    out << std::string(bytes, with);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

const Damage kDamages[] = {
    {"TruncatedToNothing", [](const fs::path& f) { fs::resize_file(f, 0); }},
    {"TruncatedMidPage", [](const fs::path& f) { fs::resize_file(f, 5000); }},
    {"TruncatedToOnePage", [](const fs::path& f) { fs::resize_file(f, 4096); }},
    {"HeaderOverwritten", [](const fs::path& f) { overwrite(f, 0, 100, 'x'); }},
    {"PageOverwritten", [](const fs::path& f) { overwrite(f, 4096 * 2, 4096, '\x5a'); }},
    {"NotADatabase",
     [](const fs::path& f) {
         fs::remove(f);
         std::ofstream(f) << std::string(9000, 'x');
     }},
};

class StoreRecoveryTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        PlayerPrefs::setNoticeListener([this](const std::string& text) { notices_.push_back(text); });
        eng::Log::clear();
    }
    void TearDown() override {
        PlayerPrefs::setNoticeListener(nullptr);
        TempPrefs::TearDown();
    }

    // A profile whose backup holds 1234 coins, then 999 coins written after the backup.
    void profileWithBackup() {
        for (int i = 0; i < kFillerKeys; ++i) {
            PlayerPrefs::setInt("Team-" + std::to_string(i) + "-PowerUp", i);
        }
        PlayerPrefs::setString("PlayerName", "Ada");
        PlayerPrefs::setInt("PlayerMoney", 1234);
        ASSERT_TRUE(PlayerPrefs::backup());
        PlayerPrefs::setInt("PlayerMoney", 999);
        PlayerPrefs::close(); // the log is folded into the file, as at the end of every run
    }

    std::vector<fs::path> filesContaining(const std::string& part) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(prefsFile().parent_path())) {
            if (entry.path().filename().string().find(part) != std::string::npos) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    std::vector<std::string> notices_;
};

class DamagedStore : public StoreRecoveryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndReplacedByTheBackup) {
    profileWithBackup();
    const auto damagedSize = [&] {
        GetParam().apply(prefsFile());
        return fs::file_size(prefsFile());
    }();

    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 1234) << "the backup's balance, never an empty profile";
    EXPECT_EQ(PlayerPrefs::getString("PlayerName"), "Ada");
    EXPECT_EQ(PlayerPrefs::getInt("Team-299-PowerUp"), 299);
    EXPECT_EQ(notices_, std::vector<std::string>{
                            "Your saved profile was damaged; it has been restored from its last backup."});
    EXPECT_TRUE(eng::Log::contains("is damaged"));

    const auto kept = filesContaining(".damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fs::file_size(kept.front()), damagedSize) << "the damaged file is kept as it was";
    PlayerPrefs::setInt("PlayerMoney", 1300);
    EXPECT_EQ(PlayerPrefs::failedWrites(), 0);
}

TEST_P(DamagedStore, WithoutAGoodCopyStartsAFreshProfileAndSaysSo) {
    profileWithBackup();
    GetParam().apply(prefsFile());
    GetParam().apply(PlayerPrefs::backupFile(prefsFile()));

    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_TRUE(PlayerPrefs::all().empty());
    EXPECT_EQ(notices_,
              std::vector<std::string>{"Your saved profile was damaged and no good copy was left; a "
                                       "new profile has been started."});
    EXPECT_TRUE(eng::Log::contains("starting a fresh profile"));
    EXPECT_EQ(filesContaining(".damaged-").size(), 2u) << "the store and its backup are both kept";
    EXPECT_FALSE(fs::exists(PlayerPrefs::backupFile(prefsFile())));
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(StoreRecoveryTest, AMissingBackupAlsoMeansAFreshProfile) {
    profileWithBackup();
    fs::remove(PlayerPrefs::backupFile(prefsFile()));
    fs::resize_file(prefsFile(), 0);
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_TRUE(PlayerPrefs::all().empty());
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(eng::Log::contains("there is no backup"));
}

TEST_F(StoreRecoveryTest, AHealthyStoreOpensQuietlyAndItsBackupStandsAlone) {
    profileWithBackup();
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 999);
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(filesContaining(".damaged-").empty());
    EXPECT_FALSE(eng::Log::contains("PlayerPrefs"));

    // The backup is a whole store in one file: readable as the store itself, with no log beside it.
    const fs::path copy = prefsFile().parent_path() / "copy.db";
    fs::copy_file(PlayerPrefs::backupFile(prefsFile()), copy);
    ASSERT_TRUE(PlayerPrefs::open(copy));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 1234);
    EXPECT_EQ(PlayerPrefs::getString("PlayerName"), "Ada");
}

// A backup with nothing new to copy leaves the last one as it is; a write of this run or of another
// program, or a backup file that changed, is copied again.
TEST_F(StoreRecoveryTest, ABackupIsWrittenAgainOnlyWhenTheStoreOrTheBackupChanged) {
    const fs::path backup = PlayerPrefs::backupFile(prefsFile());
    const auto inode = [&] {
        struct stat info {};
        return ::stat(backup.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    PlayerPrefs::setInt("PlayerMoney", 1);
    ASSERT_TRUE(PlayerPrefs::backup());
    auto last = inode();
    const auto rewritten = [&] {
        const auto now = inode();
        return std::exchange(last, now) != now;
    };
    ASSERT_TRUE(PlayerPrefs::backup());
    EXPECT_FALSE(rewritten()) << "nothing changed";

    PlayerPrefs::setInt("PlayerMoney", 2);
    ASSERT_TRUE(PlayerPrefs::backup());
    EXPECT_TRUE(rewritten()) << "a write of this run";

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(prefsFile().c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 2000);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = 3 WHERE key = 'PlayerMoney'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    ASSERT_TRUE(PlayerPrefs::backup());
    EXPECT_TRUE(rewritten()) << "a write of another connection";

    overwrite(backup, 0, 100, 'x');
    ASSERT_TRUE(PlayerPrefs::backup());
    EXPECT_TRUE(rewritten()) << "the backup file was changed";
    fs::remove(backup); // its inode is free again, so the new file may well get the same number
    ASSERT_TRUE(PlayerPrefs::backup());
    EXPECT_TRUE(fs::exists(backup)) << "the backup file went";

    PlayerPrefs::close();
    ASSERT_TRUE(PlayerPrefs::open(backup));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 3);
}

// Damage that appears while the game runs (the disk, another program) is found by the next read or
// write, which then works on the restored backup instead of failing for the rest of the run.
TEST_F(StoreRecoveryTest, DamageFoundWhileInUseIsRecoveredOnTheSpot) {
    profileWithBackup();
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    ASSERT_EQ(PlayerPrefs::getInt("Team-3-PowerUp"), 3);
    for (std::streamoff page = 2; page * 4096 < static_cast<std::streamoff>(fs::file_size(prefsFile()));
         ++page) {
        overwrite(prefsFile(), page * 4096, 4096, '\x5a');
    }
    // Another connection's write makes this one drop its cached pages and read the file again.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(prefsFile().c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "PRAGMA user_version = 7", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    PlayerPrefs::setInt("PlayerMoney", 1250);
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 1250);
    EXPECT_EQ(PlayerPrefs::getInt("Team-3-PowerUp"), 3) << "the rest comes from the backup";
    EXPECT_EQ(PlayerPrefs::failedWrites(), 0);
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(eng::Log::contains("turned out damaged while in use"));
}

// Runs `body` in a child process and returns its exit code (or 128 + the signal that ended it).
int inChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(StoreRecoveryTest, AWriteThatCannotReachTheDiskIsRetriedThenReported) {
    PlayerPrefs::setInt("PlayerMoney", 10);
    PlayerPrefs::close();
    const int code = inChild([this] {
        std::vector<std::string> told;
        if (!PlayerPrefs::open(prefsFile())) {
            return 10;
        }
        PlayerPrefs::setNoticeListener([&told](const std::string& text) { told.push_back(text); });
        // No file may grow past one page from here on: the write-ahead log cannot take a frame.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        eng::Log::clear();
        PlayerPrefs::setInt("PlayerMoney", 25);
        if (PlayerPrefs::failedWrites() != 1) {
            return 11;
        }
        if (eng::Log::count("PlayerPrefs: writing \"PlayerMoney\" failed") != 1) {
            return 12;
        }
        if (told != std::vector<std::string>{"Your progress could not be saved."}) {
            return 13;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 10);
}

// Many copies of the game on one data folder, all starting at once on a folder with no store yet:
// every open and every write waits its turn, none fails.
TEST_F(StoreRecoveryTest, ManyProcessesOpenWriteAndBackUpOneStoreAtOnce) {
    constexpr int kProcesses = 12;
    constexpr int kWrites = 60;
    PlayerPrefs::close();
    fs::remove(prefsFile());
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(gate[1]);
            char byte;
            [[maybe_unused]] auto ignored = read(gate[0], &byte, 1); // returns once the gate closes
            if (!PlayerPrefs::open(prefsFile())) {
                _exit(10);
            }
            for (int i = 0; i < kWrites; ++i) {
                PlayerPrefs::setInt("copy-" + std::to_string(p) + "-" + std::to_string(i), i);
                if (i % 20 == 19 && !PlayerPrefs::backup()) {
                    _exit(11);
                }
            }
            const int failed = PlayerPrefs::failedWrites();
            PlayerPrefs::close();
            _exit(failed == 0 ? 0 : 12);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a copy ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::all().size(), static_cast<size_t>(kProcesses * kWrites));
    EXPECT_TRUE(filesContaining(".damaged-").empty());
}

} // namespace

namespace {

// The bounded version of bench/profile_kill_loop: writers killed at random moments, half the rounds
// with the store cut or overwritten while the writer runs.
TEST_F(StoreRecoveryTest, KillsAndDamageAtRandomMomentsNeverLoseACommittedCoin) {
    PlayerPrefs::close();
    PlayerPrefs::setNoticeListener(nullptr);
    ProfileTorture torture(prefsFile().parent_path() / "torture", 15);
    for (int round = 0; round < 40; ++round) {
        torture.writerRound(round % 2 == 1);
    }
    const auto& figures = torture.figures();
    EXPECT_EQ(figures.rounds, 40);
    EXPECT_TRUE(figures.faults.empty()) << figures.faults.front();
    EXPECT_GT(torture.money(), 0);
}

// A killed run leaves its last writes in the log beside the file; cutting the file then is damage
// too, even before any backup exists, and both are kept.
TEST_F(StoreRecoveryTest, AFileCutShortBesideALogThatHoldsWritesIsDamaged) {
    PlayerPrefs::close();
    fs::remove(prefsFile());
    const int code = inChild([this] {
        PlayerPrefs::open(prefsFile());
        PlayerPrefs::setInt("PlayerMoney", 40);
        raise(SIGKILL); // the write sits in the log, not yet in the file
        return 0;
    });
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_GT(fs::file_size(prefsFile().string() + "-wal"), 0u);
    fs::resize_file(prefsFile(), 0);
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(notices_.size(), 1u) << "the lost balance is announced";
    EXPECT_EQ(filesContaining(".damaged-").size(), 2u) << "the file and the log holding the write are kept";
}

// A run stopped after the damaged file was moved aside but before the copy was in place.
TEST_F(StoreRecoveryTest, AStoreMissingBesideItsBackupIsRestored) {
    profileWithBackup();
    fs::remove(prefsFile());
    ASSERT_TRUE(PlayerPrefs::open(prefsFile()));
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), 1234);
    EXPECT_EQ(notices_.size(), 1u);
    EXPECT_TRUE(eng::Log::contains("was missing; the profile was restored from its backup"));
}

} // namespace
