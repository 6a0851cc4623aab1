/*
 * Runs a back-end inside the test process and lets two runs of the game program, one after the
 * other, log in to it as guests and play. The guest names are collected from the games' state
 * dumps. The test then logs in over HTTP as a third account, fetches the leaderboard and compares
 * its names with the collected ones. The server stays up for the whole test, so both players'
 * results meet in one store.
 */
#include "services/backend/BackendServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;

// One run of the game program; its exit code.
int runGame(const std::vector<std::string>& args) {
    // Copied so that data() gives the writable pointers posix_spawn asks for. The list must not
    // change once they are taken.
    std::vector<std::string> all{BRASSFIELD_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // Blocks until the game ends, so the two players never run at the same time. Death by a signal
    // gives -1 and cannot pass for success.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two game processes log in as guests against one back-end, each plays a short match (the
// penalty shoot-out, by the autoplay bot) and uploads; both are then on the leaderboard.
TEST(TwoGuestsTest, BothPlayersOfOneBackEndAreOnItsLeaderboard) {
    TempFolder folder;
    std::string error;
    auto store = backend::BackendStore::open((folder.path() / "backend.sqlite").string(), error);
    ASSERT_TRUE(store) << error;
    backend::BackendServer::Settings settings;
    // 0 asks for a free port; the games get the real address from server.url() once the server has
    // started.
    settings.port = 0;
    backend::BackendServer server(std::move(store), settings);
    ASSERT_TRUE(server.start(error)) << error;

    std::ofstream(folder.path() / "play.txt") << "3 tap gameMode_4\n";
    std::set<std::string> names;
    for (int player = 1; player <= 2; ++player) {
        // Separate data folders keep the second run from finding the first guest's saved data.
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
        // Cut to the form compared with the board's displayName; a name of 25 characters or fewer
        // stays whole.
        names.insert(state["prefs"]["GuestPlayerName"].get<std::string>().substr(0, 25));
    }
    // Two equal names would fall together in the set, and the comparison at the end could then
    // pass with one player missing.
    ASSERT_EQ(names.size(), 2u);

    httplib::Client client(server.url());
    // The observer plays no match; it logs in for the session ticket that the leaderboard request
    // carries.
    auto login = client.Post("/api/login/custom-id",
                             R"({"titleId":"brassfield","customId":"observer-0000uid"})", "application/json");
    ASSERT_TRUE(login && login->status == 200);
    httplib::Headers headers{
        {"X-Session-Ticket", json::parse(login->body)["sessionTicket"].get<std::string>()}};
    auto board = client.Post("/api/leaderboard/get", headers,
                             R"({"statisticName":"xp","maxResultsCount":20})", "application/json");
    ASSERT_TRUE(board && board->status == 200);
    std::set<std::string> ranked;
    // Copied out because the parsed document is a temporary; looping over a reference into it
    // would read freed memory.
    const json rows = json::parse(board->body)["leaderboard"];
    for (const auto& row : rows) {
        ranked.insert(row["displayName"].get<std::string>());
    }
    // Equal sets mean that both guests are listed and nobody else is, the observer included. The
    // order of the ranks is not checked.
    EXPECT_EQ(ranked, names);
}

} // namespace
