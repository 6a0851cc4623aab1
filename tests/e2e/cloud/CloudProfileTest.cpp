#include "services/backend/BackendApi.h"
#include "tests/e2e/cloud/GameProcess.h"
#include "tests/services/backend/BackendFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace api = backend::api;

// The game program against a back-end on SQLite or PostgreSQL, as a player would use it.
class CloudProfileTest : public BackendFixture {
  protected:
    // Runs the game on the data folder `data` with the timed taps `script`; its state dump.
    json play(const std::filesystem::path& data, const std::string& script, std::vector<std::string> extra) {
        std::filesystem::create_directories(data);
        const auto scriptFile = data / "script.txt";
        std::ofstream(scriptFile) << script;
        const auto dump = (data / "state.json").string();
        std::vector<std::string> args{
            "--headless",  "--data-dir",       data.string(), "--backend",         server_->url(),
            "--pref-text", "LoggedType=Guest", "--script",    scriptFile.string(), "--dump-state",
            dump};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(runGame(args), 0);
        return readDump(dump);
    }

    // The economy record the back-end keeps for the guest with this custom id.
    json cloudRecord(const std::string& customId) {
        const std::string ticket = login(customId)["sessionTicket"];
        auto reply = post(api::GetUserData, json::object(), ticket);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        return json::parse(reply.body["data"]["data"]["value"].get<std::string>(), nullptr, false);
    }

    // The "xp" the leaderboard shows for this display name; -1 when it is not there.
    long long rankedXp(const std::string& customId, const std::string& name) {
        const std::string ticket = login(customId)["sessionTicket"];
        auto reply = post(api::GetLeaderboard, {{"statisticName", "xp"}, {"maxResultsCount", 20}}, ticket);
        for (const auto& row : reply.body["leaderboard"]) {
            if (row["displayName"] == name) {
                return row["statValue"].get<long long>();
            }
        }
        return -1;
    }
};

// A guest plays a shoot-out that the match's end pays and uploads; the back-end then holds the
// new coins, wins and experience. Logging out in the menu wipes the device, and the guest login
// that follows brings all of it back from the cloud.
TEST_P(CloudProfileTest, AMatchReachesTheCloudAndALogoutThenGuestLoginBringsItBack) {
    const auto data = folder_.path() / "player";
    json won;
    int wins = 0;
    for (int seed = 3; seed <= 8 && wins == 0; ++seed) { // the same guest plays until it wins one
        won = play(data, "3 tap gameMode_4\n",
                   {"--seed", std::to_string(seed), "--autoplay", "--until-finished", "--seconds", "900"});
        ASSERT_TRUE(won.is_object());
        ASSERT_EQ(won["match"]["gameIsFinished"], true);
        wins = won["prefs"].value("PlayerNormalWins", 0);
    }
    ASSERT_GT(wins, 0) << "a won shoot-out pays something to upload";
    const json& prefs = won["prefs"];
    const int coins = prefs.value("PlayerMoney", 0);
    const std::string customId = prefs["unique_identifier"];

    json record = cloudRecord(customId);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["money"], std::to_string(coins));
    EXPECT_EQ(record["normalWins"], std::to_string(wins));
    const std::string name = prefs["GuestPlayerName"].get<std::string>().substr(0, 25);
    EXPECT_EQ(rankedXp(customId, name), 350LL * wins);

    // Profile, Logout (wipes the device), Profile, Login (opens the pad), guest login; each tap
    // after the last one's gate has opened again.
    json back =
        play(data, "3 tap ProfileBtn\n6 tap LogoutBtn\n9 tap ProfileBtn\n12 tap LogoutBtn\n15 tap GuestBtn\n",
             {"--pref", "GameStadium=4", "--seconds", "22"});
    ASSERT_TRUE(back.is_object());
    EXPECT_EQ(back["scene"], "Menu-c#");
    EXPECT_EQ(back["prefs"]["PlayerMoney"], coins);
    EXPECT_EQ(back["prefs"]["PlayerNormalWins"], wins);
    EXPECT_EQ(back["prefs"]["unique_identifier"], customId) << "the same device comes back to its account";
    EXPECT_FALSE(back["prefs"].contains("GameStadium")) << "the logout wiped what only the device held";
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudProfileTest, ::testing::Values("sqlite", "postgresql"), storeName);

} // namespace
