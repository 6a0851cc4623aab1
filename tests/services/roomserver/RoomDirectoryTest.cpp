/*
 * Drives several room directories, each standing for one server, against a single Redis process,
 * and checks which room and server each claimed seat lands on. A claim fills a waiting room of the
 * same game version or opens a new one on a less loaded server. A seat on another server carries a
 * token, which that server must redeem through arrive before the hold runs out; a seat on the
 * claiming server needs none. Servers drop out when their heartbeats stop, so a test that sleeps
 * has to keep the ones it relies on beating.
 */
#include "services/roomserver/RoomDirectory.h"
#include "tests/support/RedisProcess.h"

#include <gtest/gtest.h>

#include <barrier>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// Directories of a few servers on one Redis of the test's own, with short heartbeats and holds.
class RoomDirectoryTest : public ::testing::Test {
  protected:
    // The tests sleep through these periods in real time and derive their waits from them, so
    // raising either slows the suite down. The hold lasts three heartbeats.
    static constexpr int kHeartbeatMs = 100;
    static constexpr int kHoldMs = 300;

    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without Redis.
    // ASSERT returns from its function and so could not stand in a constructor.
    void SetUp() override { ASSERT_TRUE(redis.ready()) << redis.log(); }

    // Returns null after a non-fatal failure, so the callers assert the pointer before using it.
    std::unique_ptr<RoomDirectory> server(const std::string& address) {
        RoomDirectory::Settings settings;
        settings.redisUrl = redis.url();
        settings.publicAddress = address;
        settings.heartbeatMs = kHeartbeatMs;
        settings.seatHoldMs = kHoldMs;
        std::string error;
        auto directory = RoomDirectory::connect(settings, error);
        EXPECT_TRUE(directory) << error;
        return directory;
    }

    // Keeps one server alive for a while, as its own loop would.
    static void beatFor(RoomDirectory& alive, int ms, int load = 1) {
        // Rounds up to whole heartbeats: for 350 ms the loop runs at 0, 100, 200 and 300, which
        // makes four beats over about 400 ms. Each beat also replaces the load reported before.
        for (int waited = 0; waited < ms; waited += kHeartbeatMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kHeartbeatMs));
            alive.heartbeat(load);
        }
    }

    RedisProcess redis;
};

TEST_F(RoomDirectoryTest, SeatsGoOnceToTheClientTheyWereHeldFor) {
    auto x = server("10.0.0.1:5055");
    auto y = server("10.0.0.2:5055");
    ASSERT_TRUE(x && y);
    x->heartbeat(0);
    y->heartbeat(50); // busier: new rooms go to x

    auto first = y->claimSeat("1", 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->server, x->serverId());
    EXPECT_EQ(first->address, "10.0.0.1:5055");
    EXPECT_EQ(first->size, 2);
    EXPECT_FALSE(first->token.empty()) << "a client of y must be sent to x";
    auto second = y->claimSeat("1", 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->room, first->room) << "the waiting room is filled before a new one opens";
    // The first two claims filled the room of two, so this one opens another and leaves a seat
    // free there. That free seat is what the claim for version 2 below must not be given.
    auto third = y->claimSeat("1", 2);
    ASSERT_TRUE(third);
    EXPECT_NE(third->room, first->room);
    auto otherVersion = y->claimSeat("2", 2);
    ASSERT_TRUE(otherVersion);
    EXPECT_NE(otherVersion->room, third->room) << "game versions never share a room";

    // Tried at the wrong server first, which must not use the token up: x still accepts it on the
    // next line.
    EXPECT_FALSE(y->arrive(second->token)) << "a token is taken only where its room is";
    auto arrived = x->arrive(second->token);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->room, first->room);
    EXPECT_EQ(arrived->lobby, "1");
    EXPECT_FALSE(x->arrive(second->token)) << "a token is taken once";
    EXPECT_FALSE(x->arrive("not-a-token"));

    // A client of x itself takes its seat at once, without a token.
    auto local = x->claimSeat("3", 2);
    ASSERT_TRUE(local);
    EXPECT_EQ(local->server, x->serverId());
    EXPECT_TRUE(local->token.empty());
}

TEST_F(RoomDirectoryTest, ASeatWhoseClientNeverComesIsOfferedAgain) {
    auto x = server("10.0.0.1:5055");
    auto y = server("10.0.0.2:5055");
    ASSERT_TRUE(x && y);
    // With y busy, x's own claim opens the room on x, so the host is seated there at once and
    // holds no token that could expire.
    y->heartbeat(50);
    auto host = x->claimSeat("1", 2); // its own client: seated
    ASSERT_TRUE(host);
    auto guest = y->claimSeat("1", 2);
    ASSERT_TRUE(guest);
    ASSERT_EQ(guest->room, host->room);
    ASSERT_NE(y->claimSeat("1", 2)->room, host->room) << "the room is full while the seat is held";

    // Four beats take about 400 ms, past the 300 ms hold. x must go on beating meanwhile, or its
    // room would drop out along with it and could not be offered again.
    beatFor(*x, kHoldMs + 50);
    auto again = y->claimSeat("1", 2);
    ASSERT_TRUE(again) << y->lastError();
    EXPECT_EQ(again->room, host->room);
    // The late token is tried before the new one is redeemed, so it is refused while its successor
    // is still waiting to arrive.
    EXPECT_FALSE(x->arrive(guest->token)) << "the late client's seat has gone to another";
    EXPECT_TRUE(x->arrive(again->token));

    // Once its last member leaves and no seat is held, the room is gone from the directory.
    x->occupancy(host->room, 0);
    auto fresh = x->claimSeat("1", 2);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->room, host->room);
}

TEST_F(RoomDirectoryTest, AServerThatStopsBeatingOrLeavesDropsOut) {
    auto x = server("10.0.0.1:5055");
    auto y = server("10.0.0.2:5055");
    ASSERT_TRUE(x && y);
    // The loads make x's claim open its room on y, the server about to fall silent.
    x->heartbeat(50);
    y->heartbeat(0);
    auto waiting = x->claimSeat("1", 2);
    ASSERT_TRUE(waiting);
    ASSERT_EQ(waiting->server, y->serverId());

    // y dies: it beats no more, and three heartbeats later nothing is sent to it.
    beatFor(*x, 5 * kHeartbeatMs, 50);
    auto after = x->claimSeat("1", 2);
    ASSERT_TRUE(after) << x->lastError();
    // The first room still had a free seat and would have been filled next had its server been
    // alive.
    EXPECT_NE(after->room, waiting->room);
    EXPECT_EQ(after->server, x->serverId());

    // A server that leaves politely is gone at once, with its rooms.
    auto z = server("10.0.0.3:5055");
    ASSERT_TRUE(z);
    z->heartbeat(0);
    // No room of version 2 exists yet, so the claim opens one, and z with load 0 is preferred to x
    // with 50. That room keeps a free seat, which must not be offered after the withdrawal.
    auto onZ = x->claimSeat("2", 2);
    ASSERT_TRUE(onZ);
    ASSERT_EQ(onZ->server, z->serverId());
    z->withdraw();
    auto next = x->claimSeat("2", 2);
    ASSERT_TRUE(next);
    EXPECT_NE(next->server, z->serverId());
}

TEST_F(RoomDirectoryTest, ManyClaimsAtOnceFillEveryRoomExactly) {
    constexpr int kServers = 4;
    constexpr int kClaimsEach = 15;
    std::vector<std::unique_ptr<RoomDirectory>> servers;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(server("10.0.0." + std::to_string(i + 1) + ":5055"));
        ASSERT_TRUE(servers.back());
    }
    std::mutex mutex;
    std::map<std::string, int> seatsOf;
    std::map<std::string, std::string> serverOf;
    // Releases all threads together, so that their claims really compete for the same waiting
    // rooms.
    std::barrier start(kServers);
    std::vector<std::thread> threads;
    for (auto& directory : servers) {
        // The pointer is captured by value, because the loop variable is gone by the time the
        // thread may read it.
        threads.emplace_back([&, d = directory.get()] {
            start.arrive_and_wait();
            for (int i = 0; i < kClaimsEach; ++i) {
                auto seat = d->claimSeat("1", 2);
                // Leaves this thread's lambda only. The missing claims then show up in the totals
                // below.
                ASSERT_TRUE(seat) << d->lastError();
                std::lock_guard lock(mutex);
                ++seatsOf[seat->room];
                // emplace keeps the server recorded first, so a later claim that places the same
                // room elsewhere is caught by the comparison.
                auto [it, added] = serverOf.emplace(seat->room, seat->server);
                EXPECT_EQ(it->second, seat->server) << "one room, one server";
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Four servers with 15 claims each make 60 seats, exactly 30 rooms of two. A seat given twice
    // or a room opened too early would change the number of rooms or the count in one of them.
    ASSERT_EQ(seatsOf.size(), static_cast<size_t>(kServers * kClaimsEach / 2));
    for (const auto& [room, seats] : seatsOf) {
        EXPECT_EQ(seats, 2) << room;
    }
    std::set<std::string> used;
    for (const auto& [room, where] : serverOf) {
        used.insert(where);
    }
    EXPECT_EQ(used.size(), static_cast<size_t>(kServers)) << "new rooms spread over the servers";
}

TEST_F(RoomDirectoryTest, BadAddressesAndAnAbsentRedisAreReported) {
    struct Case {
        const char* url;
        const char* error;
    };
    // The error has to contain the given fragment, so the user learns which part is wrong. The
    // last address is well formed and fails at connecting instead of parsing.
    const Case cases[] = {
        {"http://127.0.0.1:6379", "redis://"},
        {"redis://127.0.0.1:0", "port"},
        {"redis://127.0.0.1:99999", "port"},
        {"redis://127.0.0.1:6379/x", "database"},
        {"redis://", "host"},
        {"redis://127.0.0.1:1", "cannot"},
    };
    for (const auto& c : cases) {
        RoomDirectory::Settings settings;
        settings.redisUrl = c.url;
        settings.redisTimeoutMs = 200;
        std::string error;
        EXPECT_FALSE(RoomDirectory::connect(settings, error)) << c.url;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.url << ": " << error;
    }
}

} // namespace
