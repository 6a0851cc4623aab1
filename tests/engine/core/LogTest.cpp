/*
 * Checks which lines the log keeps, counts, echoes to the terminal and writes to a rotating file.
 * The log is one static store shared by the whole program, so each test starts and ends with it
 * cleared and with the minimum level back at Info. Tests write through the level calls and read
 * back through lines(), contains() and count(), or from the file itself once it is closed.
 */
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <string>
#include <thread>
#include <vector>

using eng::Log;

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::clear(); }
    void TearDown() override {
        Log::setMinimumLevel(eng::LogLevel::Info);
        Log::clear();
    }
};

TEST_F(LogTest, LinesReadBackInOrder) {
    Log::info("Match started");
    Log::warning("Realtime connection lost");
    Log::error(eng::cat("Shot clock ", 9.5f, " s"));
    EXPECT_EQ(Log::lines(),
              (std::vector<std::string>{"Match started", "Realtime connection lost", "Shot clock 9.5 s"}));
    EXPECT_TRUE(Log::contains("connection lost"));
    EXPECT_FALSE(Log::contains("connection Lost"));
    // count() gives matching lines, not matches: "Match started" holds three of the letter but
    // adds one, so the three lines give 3.
    EXPECT_EQ(Log::count("t"), 3u);
    EXPECT_EQ(Log::count("Shot clock 9.5 s"), 1u);
    Log::clear();
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_FALSE(Log::contains("Match"));
}

TEST_F(LogTest, LinesBelowTheMinimumAreNeitherKeptNorCounted) {
    // Dropped because the fixture leaves the minimum at Info.
    Log::debug("hidden by default");
    Log::setMinimumLevel(eng::LogLevel::Warning);
    Log::info("hidden info");
    Log::warning("kept warning");
    Log::setMinimumLevel(eng::LogLevel::Debug);
    Log::debug("kept debug");
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"kept warning", "kept debug"}));
}

TEST_F(LogTest, KeepsTheNewestLinesWhenFull) {
    for (int i = 0; i <= 100000; ++i) {
        Log::info(eng::cat("line ", i));
    }
    EXPECT_LE(Log::lines().size(), 100000u);
    EXPECT_EQ(Log::lines().back(), "line 100000");
    EXPECT_EQ(Log::lines().front(), eng::cat("line ", 100001 - Log::lines().size()));
}

// The 12000 lines stay well below the limit of the kept lines, so a lower count can only mean that
// a line was lost between threads.
TEST_F(LogTest, ServiceThreadsMayLogAtOnce) {
    constexpr int kThreads = 6;
    constexpr int kEach = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                Log::info(eng::cat("thread ", t, " line ", i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(Log::lines().size(), static_cast<size_t>(kThreads * kEach));
    EXPECT_EQ(Log::count("thread 3 line "), static_cast<size_t>(kEach));
}

// What a windowed run does: every line in the file, only problems in the terminal.
TEST_F(LogTest, FileTakesEveryLineWhileTheTerminalShowsOnlyProblems) {
    TempFolder folder;
    const auto file = folder.path() / "brassfield.log";
    ASSERT_TRUE(Log::openFile(file, 1 << 20, 3));
    Log::setEcho(true);
    Log::setEchoLevel(eng::LogLevel::Warning);
    // Captured only around the two log calls, so nothing else written to the terminal enters the
    // comparison.
    testing::internal::CaptureStderr();
    Log::info("P1 shoot time: 9 // P2 shoot time: 9");
    Log::warning("Realtime connection lost");
    const std::string terminal = testing::internal::GetCapturedStderr();
    // Echo settings outlive the test and TearDown() does not touch them, so they are put back
    // before the checks.
    Log::setEchoLevel(eng::LogLevel::Debug);
    Log::setEcho(false);
    Log::closeFile();

    EXPECT_EQ(terminal, "[warning] Realtime connection lost\n");
    std::ifstream in(file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Searched for and not compared whole, since other text stands before the level in the file.
    EXPECT_NE(first.find(" [info] P1 shoot time: 9 // P2 shoot time: 9"), std::string::npos) << first;
    EXPECT_NE(second.find(" [warning] Realtime connection lost"), std::string::npos) << second;
    EXPECT_EQ(Log::lines().size(), 2u) << "lines are still kept for tests";
}

TEST_F(LogTest, FileIsRotatedAndBoundedInSize) {
    TempFolder folder;
    const auto file = folder.path() / "brassfield.log";
    constexpr size_t kMax = 4000;
    ASSERT_TRUE(Log::openFile(file, kMax, 2));
    // Each line is at least 20 characters, so the run writes over 20000 bytes. Three files of
    // about 4000 cannot hold that, and the oldest lines have to go.
    for (int i = 0; i < 1000; ++i) {
        Log::info(eng::cat("line ", i, " of a long run"));
    }
    Log::closeFile();
    std::vector<std::string> names;
    uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
        // The 200 bytes allow a file to pass the limit by a little.
        EXPECT_LE(entry.file_size(), kMax + 200) << entry.path();
        total += entry.file_size();
    }
    // A directory is listed in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"brassfield.log", "brassfield.log.1", "brassfield.log.2"}));
    EXPECT_LE(total, 3 * (kMax + 200));
    std::ifstream newest(file.string() + ".1");
    std::string line, last;
    while (std::getline(newest, line)) {
        last = line;
    }
    EXPECT_FALSE(last.empty());

    // A later run appends to the file it finds, rotating it first when it is already full.
    ASSERT_TRUE(Log::openFile(file, 10, 2));
    // The limit of 10 bytes makes the file left by the first run count as full.
    Log::info("next run");
    Log::closeFile();
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".2"));
}

} // namespace
