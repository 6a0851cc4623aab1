/*
 * Tests the game's cloud calls against a real server on the loopback: guest login, profile upload,
 * logout, restore and the leaderboard, then the record's text form and the cutting of names
 * without a server. Answers arrive asynchronously, so a cloud test starts a call with a listener,
 * pumps the service queue until that listener has been answered, and settles where follow-up
 * requests may still be running. The preferences and the single back-end manager are shared by all
 * steps, which is why the fixture puts both into a known state around its tests.
 */
#include "game/shell/BackendRequester.h"
#include "engine/core/DeviceIdentifier.h"
#include "engine/core/Log.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "game/shell/CloudRecord.h"
#include "tests/game/shell/CloudServer.h"
#include "tests/support/TempPrefs.h"

#include <optional>

using Brassfield::Scripts::interfaces::IBackendLogin;
using Brassfield::Scripts::interfaces::IBackendRequest;
using eng::PlayerPrefs;

namespace {

// Takes both kinds of callback, so one object can listen to a login or to an upload. The first
// success or error makes answered() true, which ends a pumpUntil wait on either outcome.
struct Recorder : IBackendLogin, IBackendRequest {
    int successes = 0, requestSuccesses = 0;
    std::optional<BackendError> error;
    void LoginSuccess() override { ++successes; }
    void LoginError(const BackendError& e) override { error = e; }
    void RequestSuccess() override { ++requestSuccesses; }
    void RequestError(const BackendError& e) override { error = e; }
    bool answered() const { return successes + requestSuccesses > 0 || error.has_value(); }
};

class BackendRequesterTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        cloud_.startLoggedOut();
        // The tests look for lines in the log, and a line left by an earlier test would satisfy
        // them wrongly.
        eng::Log::clear();
    }
    void TearDown() override {
        // The manager outlives the test, and guestLogin() leaves its flag set.
        BackendManager::GetInstanse().isLoggedIn = false;
        TempPrefs::TearDown();
    }
    // Built with the fixture object, so the client already points at this server when SetUp runs.
    // Each test has its own fixture and therefore an empty account store.
    CloudServer cloud_;
};

TEST_F(BackendRequesterTest, FirstGuestLoginMakesTheAccountAndZeroesTheEconomy) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 500);
    PlayerPrefs::setInt(prefkeys::shopTeam(5), 1);
    CloudServer::guestLogin();
    std::string id = PlayerPrefs::getString(prefkeys::unique_identifier);
    // 32 characters and the three of "uid".
    EXPECT_EQ(id.size(), 35u);
    EXPECT_TRUE(id.ends_with("uid"));
    EXPECT_TRUE(eng::Log::contains("(new account created)"));
    EXPECT_TRUE(eng::Log::contains("Initial data added"));
    EXPECT_FALSE(eng::Log::contains(id)) << "the custom id is a credential";
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 0);
    // The initial record carries wins, the cup, money and tokens but no shop fields, so an item
    // owned before the login stays owned.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::shopTeam(5)), 1);
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::LoggedType), "Guest");
    std::string name = PlayerPrefs::getString(prefkeys::GuestPlayerName);
    EXPECT_TRUE(name.starts_with("Player"));
    EXPECT_LE(name.size(), 30u);
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::PlayerName), name);
    EXPECT_TRUE(eng::Log::contains("player name inserted as  : " + name));
    EXPECT_TRUE(eng::Log::contains("Title Display name updated successfully"));

    CloudServer::guestLogin(); // the same device comes back to the same account
    EXPECT_TRUE(eng::Log::contains("(existing guest account)"));
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::unique_identifier), id);
}

TEST_F(BackendRequesterTest, LogoutWipesTheDeviceAndTheNextLoginRestoresTheCloudProfile) {
    CloudServer::guestLogin();
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 777);
    PlayerPrefs::setInt(prefkeys::PlayerNormalWins, 4);
    PlayerPrefs::setInt(prefkeys::PlayerAimToken, 3);
    PlayerPrefs::setInt(prefkeys::shopTeam(7), 1);
    // The record carries upgrade values for the team named here, so without this line team 3's aim
    // upgrade would not be uploaded.
    PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, 3);
    PlayerPrefs::setInt(prefkeys::teamAimUp(3), 2);
    Recorder upload;
    BackendRequester::updateCloudData(&upload);
    ASSERT_TRUE(CloudServer::pumpUntil([&] { return upload.answered(); }));
    EXPECT_EQ(upload.requestSuccesses, 1);
    // The listener's answer does not mean that all traffic is over; the statistics line checked
    // next may belong to a later request.
    CloudServer::settle();
    EXPECT_TRUE(eng::Log::contains("player statics updated"));

    BackendManager::GetInstanse().LogOut();
    // With every preference gone, the stored id included, the values read after the next login can
    // only have come from the server.
    EXPECT_TRUE(PlayerPrefs::all().empty());
    EXPECT_FALSE(BackendManager::GetInstanse().isLoggedIn);
    CloudServer::guestLogin();
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 777);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerNormalWins), 4);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerAimToken), 3);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::shopTeam(7)), 1);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::teamAimUp(3)), 2);

    std::optional<std::vector<BackendRequester::LeaderboardEntry>> rows;
    // The callback gets null entries on an error. Turning that into an empty list ends the wait at
    // once, and the size check then fails instead of a 20 second timeout.
    BackendRequester::getLeaderboard("xp", 20, [&](const auto* entries, const BackendError*) {
        rows = entries ? *entries : std::vector<BackendRequester::LeaderboardEntry>{};
    });
    ASSERT_TRUE(CloudServer::pumpUntil([&] { return rows.has_value(); }));
    ASSERT_EQ(rows->size(), 1u);
    // The 4 normal wins uploaded count 350 each, 1400 in all.
    EXPECT_EQ((*rows)[0].value, 4 * 350);
    EXPECT_EQ((*rows)[0].displayName, PlayerPrefs::getString(prefkeys::GuestPlayerName).substr(0, 25));
}

TEST_F(BackendRequesterTest, FailuresReachTheListenerAndAGoneListenerIsNotCalled) {
    Recorder notLoggedIn;
    BackendRequester::updateCloudData(&notLoggedIn);
    // The error is there without pumping: a call made while logged out is refused before it
    // returns.
    ASSERT_TRUE(notLoggedIn.error);
    EXPECT_TRUE(eng::Log::contains("Error in update user prefs"));

    {
        // This block destroys the listener while its request is in flight. settle() then delivers
        // the answer, which has to be dropped without touching the dead object.
        Recorder gone;
        BackendRequester::LoginAsGuest(&gone);
    } // the screen went away before the answer
    CloudServer::settle();

    BackendClient::setAddress("http://127.0.0.1:1"); // nobody there
    Recorder down;
    BackendRequester::LoginAsGuest(&down);
    ASSERT_TRUE(CloudServer::pumpUntil([&] { return down.answered(); }));
    ASSERT_TRUE(down.error);
    // No HTTP response came back, so there is no status to report and the message has to carry the
    // reason.
    EXPECT_EQ(down.error->httpStatus, 0);
    EXPECT_FALSE(down.error->errorMessage.empty());
}

TEST(CloudRecordTest, UploadsInItsFieldOrderAndRestoresOnlyWhatItHolds) {
    TempFolder folder;
    ASSERT_TRUE(PlayerPrefs::open(folder.path() / "p.db"));
    PlayerPrefs::setInt(prefkeys::PlayerTournamentCup, 2);
    PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, 7);
    PlayerPrefs::setInt(prefkeys::teamPowerUp(7), 4);
    std::string text = CloudRecord::fromPrefs().dump();
    // rfind with position 0 can match only at the start, so this checks that the text begins with
    // these fields in this order.
    EXPECT_EQ(
        text.rfind(
            R"({"normalWins":"0","tournamentWins":"0","tournamentCup":"2","money":"0","powerToken":"0",)"
            R"("timeToken":"0","aimToken":"0","shopFormation-0":"0",)",
            0),
        0u)
        << text;
    EXPECT_NE(text.find(R"("shopStadium-9":"0","7-PowerUp":4,"7-TimeUp":0,"7-AimUp":0})"), std::string::npos)
        << text;
    EXPECT_EQ(CloudRecord::initial().dump(),
              R"({"normalWins":"0","tournamentWins":"0","tournamentCup":"0","money":"0",)"
              R"("powerToken":"0","timeToken":"0","aimToken":"0"})");

    PlayerPrefs::setInt(prefkeys::PlayerTimeToken, 9);
    std::string skipped;
    // A value that is not a number is named in skipped and does not stop the rest. The team comes
    // from the key itself: "3-AimUp" reaches team 3 although TeamIdToUpgrade is still 7.
    CloudRecord::toPrefs(
        nlohmann::json::parse(R"({"normalWins":"5","money":"abc","3-AimUp":2,"shopTeam-45":"1"})"), skipped);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerNormalWins), 5);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerTimeToken), 9); // no "powerToken": tokens stay
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::teamAimUp(3)), 2);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::shopTeam(45)), 1);
    EXPECT_EQ(skipped, "money");
    // The store lies in the temporary folder, so it is closed before that folder goes out of
    // scope.
    PlayerPrefs::close();
}

TEST(BackendRequesterTruncateTest, CutsCharactersNotBytes) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    // "Noé" is 3 characters but 4 bytes in UTF-8, so cutting at 3 bytes would split the last
    // letter. The long name has 30 characters and keeps "Player" with 19 digits, 25 in all.
    const Case cases[] = {{"", 3, ""},
                          {"abc", 3, "abc"},
                          {"abcd", 3, "abc"},
                          {"Noé Noé", 3, "Noé"},
                          {"Player123456789012345678901234", 25, "Player1234567890123456789"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BackendRequester::Truncate(c.in, c.max), c.out);
    }
}

} // namespace
