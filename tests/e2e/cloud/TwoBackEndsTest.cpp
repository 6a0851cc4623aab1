/*
 * Runs two back-end servers inside the test process on one temporary PostgreSQL database and
 * checks that a guest's profile uploaded through the first comes back through the second. SetUp
 * creates the database and starts the servers, and TearDown stops them before dropping it. The
 * game runs as a child process against one server at a time and leaves a state dump to compare,
 * while the stored record is also fetched straight over HTTP. Each server opens its own store, so
 * the profile passes between them by way of the database. Without a configured PostgreSQL server
 * the test is skipped.
 */
#include "services/backend/BackendServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <unistd.h>

namespace {

using nlohmann::json;

// Two back-ends side by side on one PostgreSQL database of the test's own.
class TwoBackEndsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An unset and an empty variable both skip. googletest still calls TearDown after a skip,
        // and database_ is then empty, so nothing is dropped.
        const char* base = std::getenv("BRASSFIELD_TEST_POSTGRES");
        if (!base || !*base) {
            GTEST_SKIP() << "needs BRASSFIELD_TEST_POSTGRES (.ci/run starts a server and sets it)";
        }
        admin_ = std::string(base) + "/postgres";
        // The process id keeps test processes running at the same time apart: process 4242 gets
        // bf_two_4242.
        database_ = "bf_two_" + std::to_string(getpid());
        {
            // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the
            // nontransaction. The connection goes to the postgres database, since the new one does
            // not exist yet, and closes with this scope.
            pqxx::connection admin(admin_);
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + database_);
        }
        for (auto& server : servers_) {
            std::string error;
            auto store = backend::BackendStore::open(std::string(base) + "/" + database_, error);
            ASSERT_TRUE(store) << error;
            backend::BackendServer::Settings settings;
            // Port 0 lets the system choose a free port, so the two servers cannot collide.
            // Callers take the real address from url() after the start.
            settings.port = 0;
            server = std::make_unique<backend::BackendServer>(std::move(store), settings);
            ASSERT_TRUE(server->start(error)) << error;
        }
    }
    void TearDown() override {
        // The servers go first so that their stores are closed before the database is dropped.
        // Resetting an empty pointer does nothing, which covers a SetUp that stopped halfway.
        for (auto& server : servers_) {
            server.reset();
        }
        if (!database_.empty()) {
            pqxx::connection admin(admin_);
            // IF EXISTS covers a failed CREATE, as the name is set before it runs. FORCE ends
            // sessions that are still connected, which would otherwise block the drop.
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
        }
    }

    // One run of the game against back-end `which`; its state dump.
    json play(int which, const std::string& name, std::vector<std::string> args) {
        auto data = folder_.path() / name;
        std::vector<std::string> all{BRASSFIELD_GAME_BINARY,
                                     "--headless",
                                     "--data-dir",
                                     data.string(),
                                     "--backend",
                                     servers_[which]->url(),
                                     "--dump-state",
                                     (folder_.path() / (name + ".json")).string()};
        all.insert(all.end(), args.begin(), args.end());
        ChildProcess game(all, folder_.path() / (name + ".out"), folder_.path() / (name + ".err"));
        EXPECT_EQ(game.wait(600), 0) << readFile(folder_.path() / (name + ".err"));
        // Parsing with exceptions off turns broken text into a discarded value instead of
        // throwing.
        return json::parse(readFile(folder_.path() / (name + ".json")), nullptr, false);
    }

    // The cloud record of a guest as back-end `which` answers it.
    json record(int which, const std::string& customId) {
        httplib::Client client(servers_[which]->url());
        auto login =
            client.Post("/api/login/custom-id",
                        json{{"titleId", "brassfield"}, {"customId", customId}}.dump(), "application/json");
        EXPECT_TRUE(login && login->status == 200);
        // The session ticket from the login identifies the guest in the next request, whose body
        // is therefore an empty object.
        httplib::Headers headers{
            {"X-Session-Ticket", json::parse(login->body)["sessionTicket"].get<std::string>()}};
        auto data = client.Post("/api/user-data/get", headers, "{}", "application/json");
        EXPECT_TRUE(data && data->status == 200);
        return json::parse(data->body)["data"];
    }

    TempFolder folder_;
    std::string admin_, database_;
    std::unique_ptr<backend::BackendServer> servers_[2];
};

// A guest plays a shoot-out on one device through the first back-end, which uploads the profile;
// the same guest starting on a fresh device through the second back-end gets that profile back.
TEST_F(TwoBackEndsTest, EachAnswersOneLoginAndTheProfileIsTheSame) {
    std::ofstream(folder_.path() / "play.txt") << "3 tap gameMode_4\n";
    // shopTeam-7 is set from the command line on this device only. The second run is not given it,
    // so there it can only come from the cloud.
    json first =
        play(0, "first-device",
             {"--pref-text", "LoggedType=Guest", "--pref", "shopTeam-7=1", "--script",
              (folder_.path() / "play.txt").string(), "--autoplay", "--until-finished", "--seconds", "900"});
    ASSERT_EQ(first["scene"], "Penalty-c#");
    ASSERT_TRUE(first["match"]["gameIsFinished"]);
    // This id makes the second device the same guest; without it the fresh data folder would have
    // nothing to link it to the first.
    std::string id = first["prefs"]["unique_identifier"];

    json second =
        play(1, "second-device",
             {"--pref-text", "LoggedType=Guest", "--pref-text", "unique_identifier=" + id, "--seconds", "8"});
    EXPECT_EQ(second["scene"], "Menu-c#") << "the start-up login went through";
    for (const char* key :
         {"PlayerMoney", "PlayerNormalWins", "PlayerTournamentWins", "PlayerPowerToken", "shopTeam-7"}) {
        EXPECT_EQ(second["prefs"][key], first["prefs"][key]) << key;
    }
    // The loop above would also pass if the key were missing from both dumps, as null equals null.
    // This check pins the actual value.
    EXPECT_EQ(second["prefs"]["shopTeam-7"], 1) << "the purchase made on the first device came back";
    EXPECT_EQ(record(0, id), record(1, id));
}

} // namespace
