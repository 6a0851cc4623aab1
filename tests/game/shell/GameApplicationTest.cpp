#include "game/shell/GameApplication.h"
#include "engine/app/CommandLine.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class GameApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"brassfield", "--headless", "--data-dir", folder_.string()});
        std::vector<const char*> argv;
        for (const auto& arg : args) {
            argv.push_back(arg.c_str());
        }
        std::string error;
        auto options = eng::CommandLine::parse(static_cast<int>(argv.size()), argv.data(), error);
        EXPECT_TRUE(options) << error;
        return options ? runGame(*options) : -1;
    }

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
    EXPECT_NEAR(state["match"]["gameTimer"].get<double>(), 57, 0.05);
    EXPECT_EQ(state["prefs"]["PlayerFlag"], 5);
    EXPECT_EQ(state["prefs"]["PlayerName"], "Ana");

    std::ifstream png(folder_ / "shot.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << "a bare file name lands in the data folder";
}

TEST_F(GameApplicationTest, BadInputStopsBeforeTheRunWithAClearCode) {
    EXPECT_EQ(run({"--scene", "NoSuchScene"}), 2);
    std::ofstream(folder_ / "bad.txt") << "1 wiggle\n";
    EXPECT_EQ(run({"--script", (folder_ / "bad.txt").string()}), 2);
    EXPECT_EQ(run({"--dump-state", (folder_ / "missing" / "folder" / "x.json").string(), "--seconds", "0.1"}),
              1);
}

} // namespace
