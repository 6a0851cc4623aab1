#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(Log::count("t"), 3u);
    EXPECT_EQ(Log::count("Shot clock 9.5 s"), 1u);
    Log::clear();
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_FALSE(Log::contains("Match"));
}

TEST_F(LogTest, LinesBelowTheMinimumAreNeitherKeptNorCounted) {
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

} // namespace
