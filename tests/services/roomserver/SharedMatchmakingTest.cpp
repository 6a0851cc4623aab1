/*
 * Runs several room servers on the local machine over one real Redis and checks that clients of
 * different servers end up in the same rooms. A test starts servers, makes devices on their ports
 * and then pumps the service queue, because what the clients report is delivered on this thread by
 * draining it. Each device writes down its callbacks as lines of text, and the tests wait for
 * those lines or for the client's own state. The queue and the log are shared by everything in the
 * process, so the fixture clears them around each test.
 */
#include "services/rooms/RoomClient.h"
#include "services/roomserver/EmbeddedRoomServer.h"
#include "tests/services/rooms/RealtimeTestSupport.h"
#include "tests/services/roomserver/ServiceQueuePump.h"
#include "tests/support/RedisProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Room servers that share matchmaking through a Redis of the test's own, and devices that each
// connect to one of them.
class SharedMatchmakingTest : public ::testing::Test {
  protected:
    // Given to the embedded servers and to the child process alike, so waits counted in heartbeats
    // fit all of them.
    static constexpr int kHeartbeatMs = 100;

    // `heard` is registered with the client by address, so a Device must not move once it is made.
    struct Device {
        std::unique_ptr<RoomClient> client;
        RecordingListener heard;

        bool hasHeard(const std::string& line) const {
            return std::find(heard.lines.begin(), heard.lines.end(), line) != heard.lines.end();
        }
        // Gives 0 while in no room, as `room()` gives an empty name, so a wait can poll both
        // before the join is through.
        int members() const { return client->currentRoom() ? client->currentRoom()->memberCount() : 0; }
        std::string room() const { return client->currentRoom() ? client->currentRoom()->name : ""; }
    };

    // A line logged by an earlier test would otherwise satisfy, or break, the checks on
    // `eng::Log`.
    SharedMatchmakingTest() {
        eng::ServiceQueue::clear();
        eng::Log::clear();
    }
    // Clients go before the servers they talk to. The queue is cleared last, so that whatever was
    // queued during the shutdown does not reach the next test.
    ~SharedMatchmakingTest() override {
        devices.clear();
        servers.clear();
        eng::ServiceQueue::clear();
    }
    void SetUp() override { ASSERT_TRUE(redis->ready()) << redis->log(); }

    // Reads the address from `redis`, so servers have to be started while that pointer is still
    // set.
    RoomDirectory::Settings directory() const {
        RoomDirectory::Settings settings;
        settings.redisUrl = redis->url();
        settings.heartbeatMs = kHeartbeatMs;
        settings.seatHoldMs = 1000;
        settings.redisTimeoutMs = 300;
        return settings;
    }

    // Port 0 lets the system pick a free port, so servers never clash; the real number comes back
    // from `port()`. When the start fails, the expectation is recorded and 1 is returned in place
    // of a port, so the caller does not touch a null server.
    std::uint16_t startServer() {
        std::string error;
        servers.push_back(EmbeddedRoomServer::start("127.0.0.1", 0, error, directory()));
        EXPECT_TRUE(servers.back()) << error;
        return servers.back() ? servers.back()->port() : 1;
    }

    Device& device(const std::string& name, std::uint16_t port) {
        // Each device has its own heap allocation, so the returned reference stays good when later
        // devices make the vector grow. Connecting is left to the caller.
        auto& d = *devices.emplace_back(std::make_unique<Device>());
        d.client =
            std::make_unique<RoomClient>([](const std::string&) {}, RoomClient::Address{"127.0.0.1", port},
                                         RoomClient::Timeouts{800, 800, 1500});
        d.client->addCallbackTarget(&d.heard);
        d.client->setNickname(name);
        return d;
    }

    // Connects and asks for a random room; true once it is in one.
    static bool join(Device& d) {
        d.client->connectUsingSettings("1");
        if (!pumpUntil([&] { return d.client->isConnected(); })) {
            return false;
        }
        // With Redis up this is enough even for the first device, which gets a room to wait in; no
        // test calls `createRoom` in that case.
        d.client->joinRandomRoom();
        return pumpUntil([&] { return d.client->currentRoom().has_value(); });
    }

    static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    TempFolder folder;
    std::unique_ptr<RedisProcess> redis = std::make_unique<RedisProcess>();
    std::vector<std::unique_ptr<EmbeddedRoomServer>> servers;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(SharedMatchmakingTest, DevicesOfTwoServersMeetInOneRoomAndPlay) {
    std::uint16_t first = startServer(), second = startServer();
    Device& ana = device("Ana", first);
    Device& bo = device("Bo", second);
    // Ana joins first and so is actor 1 and master; Bo becomes actor 2, the number in the lines
    // below.
    ASSERT_TRUE(join(ana));
    ASSERT_TRUE(join(bo));
    ASSERT_TRUE(pumpUntil([&] { return ana.hasHeard("playerEnteredRoom 2 Bo"); }));
    EXPECT_EQ(ana.room(), bo.room());
    EXPECT_TRUE(ana.client->isMasterClient());
    EXPECT_FALSE(bo.client->isMasterClient());
    EXPECT_TRUE(eng::Log::contains("Realtime service: the room is on 127.0.0.1:"))
        << "one of them was sent to the other's server";
    EXPECT_FALSE(bo.hasHeard("disconnected ConnectionLost")) << "a redirect is not a lost connection";

    bo.client->raiseEvent(7, RealtimeList{true});
    bo.client->setRoomProperties({{"serverFlag", int32_t{4}}});
    ana.client->raiseEvent(8, RealtimeList{int32_t{3}});
    // One wait covers both directions, since nothing fixes which device hears its news first.
    ASSERT_TRUE(pumpUntil([&] {
        return ana.hasHeard("eventReceived 7 [True] from 2") &&
               ana.hasHeard("roomPropertiesUpdated {serverFlag: 4}") &&
               bo.hasHeard("eventReceived 8 [3] from 1");
    }));
    EXPECT_NEAR(ana.client->serverTime(), bo.client->serverTime(), 0.05) << "the clock of the room's server";
}

TEST_F(SharedMatchmakingTest, ManyDevicesJoiningAtOnceAcrossServersPairUp) {
    std::vector<std::uint16_t> ports{startServer(), startServer(), startServer()};
    // An odd number on purpose: 25 devices make 12 pairs and leave one over. Spread by `i % 3`,
    // the servers get 9, 8 and 8.
    constexpr int kDevices = 25;
    for (int i = 0; i < kDevices; ++i) {
        device("P" + std::to_string(i), ports[i % ports.size()]).client->connectUsingSettings("1");
    }
    // All are connected before any asks for a room, so the requests reach the three servers close
    // together and compete for the same rooms.
    ASSERT_TRUE(pumpUntil([&] {
        return std::all_of(devices.begin(), devices.end(),
                           [](const auto& d) { return d->client->isConnected(); });
    }));
    for (auto& d : devices) {
        d->client->joinRandomRoom();
    }
    auto paired = [&] {
        return std::count_if(devices.begin(), devices.end(), [](const auto& d) { return d->members() == 2; });
    };
    // Counts devices, not rooms: 12 full rooms give 24, which is `kDevices - 1`.
    ASSERT_TRUE(pumpUntil([&] { return paired() == kDevices - 1; }, 20)) << paired() << " paired";
    // Gives late changes three heartbeats to arrive and then delivers them, so the checks below
    // see the settled state and not the first moment that fitted.
    sleepMs(300);
    eng::ServiceQueue::drain();
    std::map<std::string, int> inRoom;
    for (const auto& d : devices) {
        EXPECT_FALSE(d->room().empty()) << "every device ends in a room";
        ++inRoom[d->room()];
        EXPECT_TRUE(std::none_of(d->heard.lines.begin(), d->heard.lines.end(),
                                 [](const std::string& l) { return l.starts_with("disconnected"); }));
    }
    int alone = 0;
    for (const auto& [room, count] : inRoom) {
        EXPECT_LE(count, 2) << room;
        // Adds 1 for a room with a single device: twelve rooms of 2 and one of 1 give 1.
        alone += count == 1;
    }
    EXPECT_EQ(alone, 1) << "only the odd one out waits alone";
}

TEST_F(SharedMatchmakingTest, AKilledServerDropsOutWhileTheOtherRoomsPlayOn) {
    std::uint16_t survivor = startServer();
    Device& host = device("Host", survivor);
    Device& guest = device("Guest", survivor);
    ASSERT_TRUE(join(host));
    ASSERT_TRUE(join(guest));
    ASSERT_TRUE(pumpUntil([&] { return host.members() == 2; }));

    // A second server as a process of its own, with a device waiting alone in a room there; a
    // broken link keeps its seat for a second, then the device gives up.
    ChildProcess doomed({BRASSFIELD_ROOMS_BIN, "--port", "0", "--redis", redis->url(), "--heartbeat-ms",
                         std::to_string(kHeartbeatMs), "--seat-grace", "1"},
                        folder.path() / "doomed.out", folder.path() / "doomed.err");
    // The child also starts on port 0, so its port is known only from what it prints. If no port
    // comes, its error output explains the failure.
    std::string port = awaitPortLine(folder.path() / "doomed.out", 10);
    ASSERT_FALSE(port.empty()) << readFile(folder.path() / "doomed.err");
    sleepMs(3 * kHeartbeatMs); // both servers have told their load: the busy one gets no new room
    Device& waiting = device("Waiting", static_cast<std::uint16_t>(std::stoi(port)));
    ASSERT_TRUE(join(waiting));
    EXPECT_FALSE(eng::Log::contains("Realtime service: the room is on")) << "its room opened where it is";

    // SIGKILL cannot be caught, so the process gets no chance to say goodbye or take its room out
    // of Redis.
    doomed.signal(SIGKILL);
    ASSERT_TRUE(pumpUntil([&] { return waiting.hasHeard("disconnected Timeout"); }))
        << "its players get the connection-lost path";

    host.client->raiseEvent(7, RealtimeList{int32_t{1}});
    guest.client->raiseEvent(7, RealtimeList{int32_t{2}});
    ASSERT_TRUE(pumpUntil([&] {
        return guest.hasHeard("eventReceived 7 [1] from 1") && host.hasHeard("eventReceived 7 [2] from 2");
    }));
    EXPECT_EQ(host.members(), 2);

    // The dead server's waiting room is not offered: newcomers meet on the live one.
    Device& late = device("Late", survivor);
    Device& later = device("Later", survivor);
    // Host and Guest fill their room, so Late has to wait in a new one. Being sent to the dead
    // server would show up as `ConnectFailed`.
    ASSERT_TRUE(join(late));
    ASSERT_TRUE(join(later));
    ASSERT_TRUE(pumpUntil([&] { return late.members() == 2; }));
    EXPECT_FALSE(late.hasHeard("disconnected ConnectFailed"));
}

TEST_F(SharedMatchmakingTest, WithRedisGoneAServerStillMatchesItsOwnDevices) {
    std::uint16_t port = startServer();
    // Ends Redis only after the server has started with it, so the server loses a directory it was
    // set up to use.
    redis.reset();
    Device& ana = device("Ana", port);
    Device& bo = device("Bo", port);
    ana.client->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return ana.client->isConnected(); }));
    ana.client->joinRandomRoom();
    // No room exists yet and there is no directory to open one through, so the first random join
    // fails and Ana creates the room herself. Bo's random join then finds it among the server's
    // own rooms.
    ASSERT_TRUE(pumpUntil([&] { return ana.hasHeard("joinRandomFailed 32760 No match found"); }));
    ana.client->createRoom(2);
    ASSERT_TRUE(pumpUntil([&] { return ana.client->currentRoom().has_value(); }));
    ASSERT_TRUE(join(bo));
    EXPECT_EQ(bo.room(), ana.room());
    EXPECT_TRUE(eng::Log::contains("Rooms: the room directory could not be asked"));
}

} // namespace
