/*
 * Puts two servers on one store and checks that they behave as one: what one writes the other
 * reads, and simultaneous uploads through both neither mix nor pass the entry limit. The base
 * fixture makes the store and the first server, and this one adds the second. Tests choose a
 * server by number through call, so a running index spreads the work over both. The racing tests
 * start their threads together at a barrier and read the result after joining them.
 */
#include "services/backend/BackendApi.h"
#include "tests/services/backend/BackendFixture.h"

#include <barrier>
#include <thread>
#include <vector>

using nlohmann::json;

namespace {

// Two servers on one store, each with its own connections, as two processes behind one address.
class SideBySideTest : public BackendFixture {
  protected:
    void SetUp() override {
        BackendFixture::SetUp();
        // A skip or failure in the base SetUp returns only from that function, so it has to be
        // checked here before a second server is opened.
        if (!IsSkipped() && server_) {
            other_ = serverOnTheStore();
            ASSERT_TRUE(other_);
        }
    }
    void TearDown() override {
        // The second server must let go of the store before the base class drops the database.
        other_.reset();
        BackendFixture::TearDown();
    }

    // Even numbers mean the first server, odd the second, so i and i + 1 are always different
    // servers.
    backend::BackendServer& server(int i) { return i % 2 == 0 ? *server_ : *other_; }

    Reply call(int on, const std::string& path, const json& body, const std::string& ticket) {
        return postTo(server(on), path, body.dump(), ticket);
    }

    std::unique_ptr<backend::BackendServer> other_;
};

TEST_P(SideBySideTest, EitherServerAcceptsTheOthersTicketAndRanksAlike) {
    std::vector<std::string> tickets;
    for (int i = 0; i < 6; ++i) {
        // Logins alternate between the servers; every later call goes to the other one.
        auto reply =
            call(i, "/api/login/custom-id",
                 {{"titleId", "brassfield"}, {"customId", "side-device-" + std::to_string(i) + "uid"}}, "");
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
        std::string ticket = reply.body["sessionTicket"];
        tickets.push_back(ticket);
        // The ticket is used on the server that did not issue it, so it must be valid beyond the
        // one that handled the login.
        ASSERT_EQ(
            call(i + 1, "/api/display-name/update", {{"displayName", "Player " + std::to_string(i)}}, ticket)
                .status,
            200);
        // Ties (players 2 and 3) are ordered alike on both servers.
        int xp = i == 3 ? 200 : 100 * i;
        // The six values are 0, 100, 200, 200, 400 and 500.
        ASSERT_EQ(call(i + 1, "/api/statistics/update",
                       {{"statistics", {{{"statisticName", "xp"}, {"value", xp}}}}}, ticket)
                      .status,
                  200);
        ASSERT_EQ(call(i + 1, "/api/user-data/update",
                       {{"data", {{"data", "{\"money\":\"" + std::to_string(i) + "\"}"}}}}, ticket)
                      .status,
                  200);
    }
    for (int i = 0; i < 6; ++i) {
        auto fromFirst = call(0, "/api/user-data/get", json::object(), tickets[i]);
        auto fromSecond = call(1, "/api/user-data/get", json::object(), tickets[i]);
        ASSERT_EQ(fromFirst.status, 200);
        EXPECT_EQ(fromFirst.body, fromSecond.body);
        // The value is JSON kept as plain text, and must come back character for character.
        EXPECT_EQ(fromSecond.body["data"]["data"]["value"], "{\"money\":\"" + std::to_string(i) + "\"}");
    }
    json ask = {{"statisticName", "xp"}, {"maxResultsCount", 20}};
    auto first = call(0, "/api/leaderboard/get", ask, tickets[0]);
    // Asked by another player on the other server, yet the whole answer must be equal, so it may
    // not depend on who asks.
    auto second = call(1, "/api/leaderboard/get", ask, tickets[5]);
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(first.body["leaderboard"].size(), 6u);
    EXPECT_EQ(first.body, second.body);
    // Player 5 has the most, 500.
    EXPECT_EQ(first.body["leaderboard"][0]["displayName"], "Player 5");
}

TEST_P(SideBySideTest, UploadsOfOnePlayerThroughBothServersNeverMix) {
    std::string ticket = login("racing-device-0001uid")["sessionTicket"];
    constexpr int kWriters = 8;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        // Each writer uploads a whole profile of several entries, all its own; they start together.
        std::barrier start(kWriters);
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            // The writer's number is copied because the loop changes it; the rest is captured by
            // reference, which holds because the threads are joined within the round.
            writers.emplace_back([&, w] {
                json entries = json::object();
                for (const char* name : {"data", "LoggedType", "PlayerName", "FacebookID", "extra"}) {
                    entries[name] = "writer " + std::to_string(w) + " round " + std::to_string(round);
                }
                // Waits until all eight are ready, so that the uploads overlap as much as
                // possible, four through each server.
                start.arrive_and_wait();
                EXPECT_EQ(call(w, "/api/user-data/update", {{"data", entries}}, ticket).status, 200);
            });
        }
        for (auto& t : writers) {
            t.join();
        }
        auto stored = call(round, "/api/user-data/get", json::object(), ticket).body["data"];
        // Every upload uses the same five names, so later ones replace entries and never add any.
        ASSERT_EQ(stored.size(), 5u);
        for (const auto& [name, entry] : stored.items()) {
            // Any writer may win, but all entries must be from the same one, so each is compared
            // with the entry "data".
            EXPECT_EQ(entry["value"], stored["data"]["value"]) << "a mixed record in round " << round;
        }
    }
}

TEST_P(SideBySideTest, TheEntryLimitHoldsWhenNewEntriesArriveAtOnce) {
    // A player one entry short of the limit; several uploads of a new entry each race for the last
    // place through both servers. The race is short, so it is run for several players.
    constexpr int kPlayers = 10;
    constexpr int kRacers = 8;
    for (int p = 0; p < kPlayers; ++p) {
        std::string ticket = login("crowded-device-" + std::to_string(p) + "-uid")["sessionTicket"];
        json entries = json::object();
        // Stops one short: with a limit of 10 it would add kept-0 to kept-8, nine entries.
        for (std::size_t i = 0; i + 1 < backend::api::maxUserDataEntries; ++i) {
            entries["kept-" + std::to_string(i)] = "x";
        }
        ASSERT_EQ(call(p, "/api/user-data/update", {{"data", entries}}, ticket).status, 200);
        std::barrier start(kRacers);
        std::atomic<int> accepted{0};
        std::vector<std::thread> racers;
        for (int r = 0; r < kRacers; ++r) {
            racers.emplace_back([&, r] {
                // The nested braces make an object with one entry, under a name no other racer
                // uses, so each upload needs a place of its own.
                json one = {{"new-" + std::to_string(r), "y"}};
                start.arrive_and_wait();
                int status = call(r, "/api/user-data/update", {{"data", one}}, ticket).status;
                EXPECT_TRUE(status == 200 || status == 400) << status;
                // Adds 1 for a success and 0 otherwise; atomic because the racers count at the
                // same time.
                accepted += status == 200;
            });
        }
        for (auto& t : racers) {
            t.join();
        }
        // One place was free, so one racer gets 200 and the other seven 400. Two successes would
        // mean that the count and the insert were not done as one step across the servers.
        EXPECT_EQ(accepted.load(), 1) << "player " << p;
        // Read through the other server than the one that took the first upload.
        EXPECT_EQ(call(p + 1, "/api/user-data/get", json::object(), ticket).body["data"].size(),
                  backend::api::maxUserDataEntries);
    }
}

// Runs every test above once for each store, with the store's name at the end of the test's name;
// the PostgreSQL ones are skipped when no server is named.
INSTANTIATE_TEST_SUITE_P(Stores, SideBySideTest, ::testing::Values("sqlite", "postgresql"), storeName);

} // namespace
