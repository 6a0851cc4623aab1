/*
 * Plays one guest after the other against a single SQLite back-end in the test process, then logs
 * in over HTTP as a third user and reads the leaderboard. The names in the players' state dumps
 * must be exactly the names on the board. Each game has ended before the next starts, and both
 * before the board is read.
 */
#include "services/backend/BackendServer.h"
#include "tests/e2e/cloud/GameProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

using nlohmann::json;

// Two game processes log in as guests against one back-end, each plays a short match (the
// penalty shoot-out, by the autoplay bot) and uploads; both are then on the leaderboard.
TEST(TwoGuestsTest, BothPlayersOfOneBackEndAreOnItsLeaderboard) {
    TempFolder folder;
    std::string error;
    auto store = backend::BackendStore::open((folder.path() / "backend.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    backend::BackendServer::Settings settings;
    settings.port = 0;
    backend::BackendServer server(std::move(store), settings);
    ASSERT_TRUE(server.start(error)) << error;

    std::ofstream(folder.path() / "play.txt") << "3 tap gameMode_4\n";
    std::set<std::string> names;
    // A data folder for each player keeps the two guests separate, and the seed differs too.
    for (int player = 1; player <= 2; ++player) {
        auto data = folder.path() / ("player" + std::to_string(player));
        std::filesystem::create_directories(data);
        auto dump = (data / "state.json").string();
        ASSERT_EQ(runGame({"--headless", "--data-dir", data.string(), "--backend", server.url(), "--seed",
                           std::to_string(player), "--pref-text", "LoggedType=Guest", "--script",
                           (folder.path() / "play.txt").string(), "--autoplay", "--until-finished",
                           "--seconds", "900", "--dump-state", dump}),
                  0);
        json state = json::parse(std::ifstream(dump));
        EXPECT_EQ(state["scene"], "Penalty-c#");
        EXPECT_EQ(state["match"]["gameIsFinished"], true);
        // Only the first 25 characters are kept, to match the names on the board: a name of 30
        // characters is compared without its last 5.
        names.insert(state["prefs"]["GuestPlayerName"].get<std::string>().substr(0, 25));
    }
    // Two equal names would collapse into one entry, and the comparison below could no longer show
    // that both players are there.
    ASSERT_EQ(names.size(), 2u);

    httplib::Client client(server.url());
    auto login = client.Post("/api/login/custom-id",
                             R"({"titleId":"brassfield","customId":"observer-0000uid"})", "application/json");
    ASSERT_TRUE(login && login->status == 200);
    httplib::Headers headers{
        {"X-Session-Ticket", json::parse(login->body)["sessionTicket"].get<std::string>()}};
    auto board = client.Post("/api/leaderboard/get", headers,
                             R"({"statisticName":"xp","maxResultsCount":20})", "application/json");
    ASSERT_TRUE(board && board->status == 200);
    std::set<std::string> ranked;
    // Copied into a named value because the parsed document is a temporary that ends with this
    // statement.
    const json rows = json::parse(board->body)["leaderboard"];
    for (const auto& row : rows) {
        ranked.insert(row["displayName"].get<std::string>());
    }
    // Equality also rules out extra rows, so the observer, who has only logged in, must not be
    // listed.
    EXPECT_EQ(ranked, names);
}

} // namespace
