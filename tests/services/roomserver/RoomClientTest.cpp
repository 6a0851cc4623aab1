/*
 * Runs real room clients against a room server embedded in the test process and compares the lines
 * each client's listener wrote down with the callbacks expected. Most requests show their effect
 * once pumpUntil has run the service queue, so a typical step is a call followed by a wait on a
 * condition. The fixture builds two unconnected clients, and pair() connects them and puts them in
 * one room, so a test can replace a client or try calls in the wrong state first. Later tests put
 * a fault proxy between a client and the server, or speak the wire format over raw ENet.
 */
#include "services/rooms/RoomClient.h"
#include "services/netfault/FaultProxy.h"
#include "services/roomserver/EmbeddedRoomServer.h"
#include "tests/services/rooms/RealtimeTestSupport.h"
#include "tests/services/roomserver/ServiceQueuePump.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Lines = std::vector<std::string>;

// Two clients of a room server on a free loopback port, each with its listener.
class RoomClientTest : public ::testing::Test {
  protected:
    // The service queue and the log are shared by the whole process, so what an earlier test left
    // there is dropped before this one adds anything. A server that fails to start is a non-fatal
    // failure here, and the clients are still built.
    RoomClientTest() {
        eng::ServiceQueue::clear();
        eng::Log::clear();
        std::string error;
        server = EmbeddedRoomServer::start("127.0.0.1", 0, error);
        EXPECT_TRUE(server) << error;
        a = makeClient(port());
        b = makeClient(port());
        a->addCallbackTarget(&heardA);
        b->addCallbackTarget(&heardB);
        a->setNickname("Ana");
        b->setNickname("Bo");
    }
    // The clients must go first. Members are destroyed in reverse order of declaration, which
    // would end the listeners while a and b still hold pointers to them. The last clear drops
    // whatever the teardown queued, so that it cannot run in the next test.
    ~RoomClientTest() override {
        a.reset();
        b.reset();
        server.reset();
        eng::ServiceQueue::clear();
    }

    // The fallback spares the constructor a null dereference when the server did not start.
    std::uint16_t port() const { return server ? server->port() : 1; }

    // The scene callback captures the fixture and appends to its list, so a client made here must
    // not outlive the fixture.
    std::unique_ptr<RoomClient> makeClient(std::uint16_t at) {
        return std::make_unique<RoomClient>([this](const std::string& scene) { loaded.push_back(scene); },
                                            RoomClient::Address{"127.0.0.1", at},
                                            RoomClient::Timeouts{800, 800, 1500});
    }

    // Matches a whole line, not a part of it, among those the listener holds at the moment.
    static bool heard(RecordingListener& listener, const std::string& line) {
        return std::find(listener.lines.begin(), listener.lines.end(), line) != listener.lines.end();
    }

    // a hosts a room of two, b joins it.
    void pair() {
        // Set before connecting, so that the properties are already in the room when the tests
        // read them straight after pair().
        a->setLocalPlayerProperties({{"Flag", int32_t{4}}, {"Formation", int32_t{1}}});
        b->setLocalPlayerProperties({{"Flag", int32_t{9}}, {"Formation", int32_t{3}}});
        a->connectUsingSettings("1");
        // A failed ASSERT leaves pair() but not the test that called it, so the first failure
        // reported is the one to read.
        ASSERT_TRUE(pumpUntil([&] { return a->isConnected(); }));
        a->joinRandomRoom();
        // No room exists yet, so the random join has to fail. Waiting for that answer keeps the
        // create request from overlapping with the join.
        ASSERT_TRUE(pumpUntil([&] { return heard(heardA, "joinRandomFailed 32760 No match found"); }));
        a->createRoom(2);
        ASSERT_TRUE(pumpUntil([&] { return a->currentRoom().has_value(); }));
        b->connectUsingSettings("1");
        ASSERT_TRUE(pumpUntil([&] { return b->isConnected(); }));
        b->joinRandomRoom();
        // Waits for both sides: b may know its room before a has heard of the newcomer, and a late
        // entry line would then land after the listeners are emptied below.
        ASSERT_TRUE(pumpUntil([&] { return b->currentRoom() && heard(heardA, "playerEnteredRoom 2 Bo"); }));
        // Empties both listeners, so that a later heard() cannot be satisfied by a line from the
        // setup.
        heardA.take();
        heardB.take();
    }

    std::unique_ptr<EmbeddedRoomServer> server;
    std::unique_ptr<RoomClient> a, b;
    RecordingListener heardA, heardB;
    std::vector<std::string> loaded;
};

} // namespace

TEST_F(RoomClientTest, TwoDevicesMeetAndSeeEachOther) {
    pair();
    EXPECT_TRUE(a->isMasterClient());
    EXPECT_FALSE(b->isMasterClient());
    auto room = *b->currentRoom();
    EXPECT_EQ(room.memberCount(), 2);
    EXPECT_EQ(room.masterClient()->nickname, "Ana");
    EXPECT_EQ(tableValue<int32_t>(room.masterClient()->properties, "Flag", 0), 4);
    // Actor numbers follow the order of entry: the host is 1 and the guest 2. Which member is
    // local depends on whose view is read, and this one is b's.
    EXPECT_TRUE(room.member(2)->isLocal);
    EXPECT_EQ(tableValue<int32_t>(a->currentRoom()->firstNonMaster()->properties, "Formation", 0), 3);
}

TEST_F(RoomClientTest, EventsAndRoomWritesArriveInOrderOnTheMainLoop) {
    pair();
    for (int i = 0; i < 20; ++i) {
        b->raiseEvent(7, RealtimeList{i % 2 == 0});
    }
    b->raiseEvent(9, std::nullopt);
    // Sent unreliably, so its arrival is not promised. The comparison below therefore picks out
    // codes 7 and 9 and leaves 4 aside.
    b->raiseEvent(4, RealtimeList{eng::Vec3{1, 2, 3}, eng::Vec3{}, int32_t{5}},
                  RealtimeDelivery::UnreliableSequenced);
    b->setRoomProperties({{"serverFlag", int32_t{4}}, {"serverFormation", int32_t{1}}});
    EXPECT_EQ(tableValue<int32_t>(b->currentRoom()->properties, "serverFlag", 0), 4)
        << "the writer's copy at once";
    // The write was sent after the events, so once a has heard it, the 20 events with code 7 and
    // the one with code 9 must already be in its list. No separate wait for them is needed.
    ASSERT_TRUE(pumpUntil(
        [&] { return heard(heardA, "roomPropertiesUpdated {serverFlag: 4, serverFormation: 1}"); }));
    Lines expected;
    for (int i = 0; i < 20; ++i) {
        expected.push_back(eng::cat("eventReceived 7 [", i % 2 == 0 ? "True" : "False", "] from 2"));
    }
    expected.push_back("eventReceived 9 none from 2");
    Lines events;
    // Filtering keeps the order of arrival, so comparing the two lists checks order, losses and
    // duplicates at once.
    for (const auto& line : heardA.lines) {
        if (line.starts_with("eventReceived 7") || line.starts_with("eventReceived 9")) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(events, expected);
    ASSERT_TRUE(pumpUntil([&] {
        return heard(heardB, "roomPropertiesUpdated {serverFlag: 4, serverFormation: 1}");
    })) << "the writer hears its own write";
    // Checked after b's own write has come back, by which time an echo of the earlier events would
    // have shown up too.
    EXPECT_TRUE(std::none_of(heardB.lines.begin(), heardB.lines.end(),
                             [](const std::string& l) { return l.starts_with("eventReceived"); }));
}

TEST_F(RoomClientTest, OneClockForBothDevicesAndAPing) {
    pair();
    ASSERT_TRUE(pumpUntil([&] { return a->ping() > 0 || b->ping() >= 0; }));
    double ta = a->serverTime();
    double tb = b->serverTime();
    // The tolerance, in seconds, covers the difference between the two clients' estimates and the
    // moment that passes between the two readings.
    EXPECT_NEAR(ta, tb, 0.05);
    EXPECT_GE(a->serverTime(), ta) << "never backwards";
    EXPECT_GE(a->ping(), 0);
    EXPECT_LT(a->ping(), 1000);
}

TEST_F(RoomClientTest, LeavingDisconnectingAndAServerStopAreReported) {
    pair();
    b->disconnect();
    // The client's own state changes within the call, before any pumping, while the callback is
    // delivered later through the queue.
    EXPECT_FALSE(b->isConnected());
    EXPECT_FALSE(b->currentRoom());
    // A deliberate disconnect gives the seat up, so the room hears of a departure. The cut link
    // further down is reported differently because that seat is kept.
    ASSERT_TRUE(pumpUntil([&] { return heard(heardA, "playerLeftRoom 2 Bo"); }));
    ASSERT_TRUE(pumpUntil([&] { return heard(heardB, "disconnected DisconnectByClient"); }));
    EXPECT_TRUE(a->isMasterClient());

    // The fixture's destructor resets this pointer again, which does nothing once it is null.
    server.reset(); // stops politely
    ASSERT_TRUE(pumpUntil([&] { return heard(heardA, "disconnected ServerDisconnect"); }));
    EXPECT_FALSE(a->isConnected());
    EXPECT_FALSE(a->currentRoom());
}

TEST_F(RoomClientTest, NothingListeningIsAFailedConnect) {
    std::string error;
    // Starting a server and stopping it again yields a port number that was free a moment ago and
    // has no listener now.
    auto free = EmbeddedRoomServer::start("127.0.0.1", 0, error);
    std::uint16_t unused = free->port();
    free.reset();
    auto lonely = makeClient(unused);
    RecordingListener heardLonely;
    lonely->addCallbackTarget(&heardLonely);
    lonely->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return heard(heardLonely, "disconnected ConnectFailed"); }));
    EXPECT_FALSE(lonely->isConnected());
}

TEST_F(RoomClientTest, WrongStateAndOversizedCallsAreRefusedLocally) {
    a->raiseEvent(1, std::nullopt);
    // The log is read right after the call with no pumping between, which shows that the client
    // itself turns the request down. The same holds for the oversized event below.
    EXPECT_TRUE(eng::Log::contains("Realtime service: raiseEvent ignored while disconnected"));
    a->setNickname(std::string(100, 'n'));
    EXPECT_EQ(a->nickname(), "Ana") << "a refused nickname keeps the old one";
    pair();
    b->raiseEvent(1, RealtimeList{std::string(1000, 'x'), std::string(1000, 'y')});
    EXPECT_TRUE(eng::Log::contains("raiseEvent refused"));
}

TEST_F(RoomClientTest, APeerThatStopsReadingIsClosedAndTheRoomGoesOn) {
    // A raw ENet client that says hello, opens a room and never services its host again: it
    // acknowledges nothing the server sends.
    ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port();
    ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
    ENetEvent event;
    // Servicing the host this once, for up to 2000 ms, completes the handshake. The messages below
    // can be queued only on a connected peer.
    ASSERT_GT(enet_host_service(host, &event, 2000), 0);
    ASSERT_EQ(event.type, ENET_EVENT_TYPE_CONNECT);
    for (const auto& message :
         {wire::encode(wire::Hello{"1", "Sleepy", {}}), wire::encode(wire::CreateRoom{2})}) {
        // Both messages go reliably on one channel, so the hello arrives before the request that
        // depends on it. ENet takes over the packet once it is queued.
        enet_peer_send(peer, 0,
                       enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
    }
    // Flushing sends what is queued without reading anything, unlike enet_host_service, which
    // would also take in and acknowledge the server's packets.
    enet_host_flush(host);
    // A guest joins it and streams at it until the server gives up on it.
    a->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return a->isConnected(); }));
    a->joinRandomRoom();
    ASSERT_TRUE(pumpUntil([&] { return a->currentRoom().has_value(); }));
    ASSERT_EQ(a->currentRoom()->masterClient()->nickname, "Sleepy");
    // Sixty vectors an event and 400 events make 24,000 vectors to deliver to a peer that
    // acknowledges none, which is what drives the server to give up on it.
    RealtimeList bulky(std::vector<RealtimeValue>(60, RealtimeValue(eng::Vec3{1, 2, 3})));
    for (int i = 0; i < 400; ++i) {
        a->raiseEvent(1, bulky);
    }
    ASSERT_TRUE(pumpUntil([&] { return heard(heardA, "playerLeftRoom 1 Sleepy"); }));
    EXPECT_TRUE(eng::Log::contains("closed: it stopped reading"));
    EXPECT_TRUE(a->isConnected());
    // The host was the master, so its removal passes the role to the one member left.
    EXPECT_TRUE(a->isMasterClient());
    // Kept until the end, so that the peer stays silent during the test instead of having its
    // socket closed.
    enet_host_destroy(host);
}

TEST_F(RoomClientTest, ACutLinkTakesItsSeatBackAndTheMatchGoesOn) {
    std::string error;
    auto proxy = FaultProxy::start(port(), 0, {}, 1, error);
    ASSERT_TRUE(proxy) << error;
    // Replaces the fixture's direct client before it has connected. The new one starts without a
    // listener or nickname, so both are set again; pair() then works as usual, only through the
    // proxy.
    b = makeClient(proxy->port());
    b->addCallbackTarget(&heardB);
    b->setNickname("Bo");
    pair();
    // Kept to compare with the ticket after the rejoin, which must be the same one.
    auto seat = b->seatTicket();
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->actor, 2);
    EXPECT_EQ(seat->graceSeconds, 30);

    proxy->cut(2.5);
    // The number in the line is the grace the ticket named, during which the server holds the
    // seat.
    ASSERT_TRUE(pumpUntil([&] { return heard(heardB, "connectionInterrupted 30"); }));
    EXPECT_TRUE(b->isRejoining());
    EXPECT_FALSE(b->isConnected());
    ASSERT_TRUE(pumpUntil([&] { return heard(heardB, "connectionResumed"); }, 15))
        << testing::PrintToString(heardB.lines);
    ASSERT_TRUE(pumpUntil([&] { return heard(heardA, "playerReturned 2 Bo"); }));
    // The other side hears of a return and never of a departure, so the match need not be torn
    // down on an interruption.
    EXPECT_FALSE(heard(heardA, "playerLeftRoom 2 Bo"));
    EXPECT_TRUE(b->currentRoom()->member(2)->isLocal);
    EXPECT_TRUE(a->isMasterClient());
    EXPECT_EQ(b->seatTicket(), seat);

    // Events are tried in both directions after the rejoin, and the sender numbers must still be 2
    // and 1.
    b->raiseEvent(7, RealtimeList{true});
    EXPECT_TRUE(pumpUntil([&] { return heard(heardA, "eventReceived 7 [True] from 2"); }));
    a->raiseEvent(7, RealtimeList{false});
    EXPECT_TRUE(pumpUntil([&] { return heard(heardB, "eventReceived 7 [False] from 1"); }));
}

TEST_F(RoomClientTest, ARestartedClientTakesTheSeatWithItsTicketAndAStrangerCannot) {
    std::string error;
    auto proxy = FaultProxy::start(port(), 0, {}, 1, error);
    ASSERT_TRUE(proxy) << error;
    b = makeClient(proxy->port());
    b->setNickname("Bo");
    pair();
    // A copy, because b is destroyed before the ticket is used.
    SeatTicket ticket = *b->seatTicket();
    // The process dies: its goodbye never arrives, and the server has not noticed yet.
    proxy->cut(60);
    b.reset();

    auto stranger = makeClient(port());
    RecordingListener heardStranger;
    stranger->addCallbackTarget(&heardStranger);
    stranger->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return stranger->isConnected(); }));
    // Room and actor stay right and the secret keeps its length, so the refusal has to come from
    // the secret's content.
    SeatTicket forged = ticket;
    forged.secret = std::string(ticket.secret.size(), '0');
    stranger->rejoinRoom(forged);
    ASSERT_TRUE(pumpUntil([&] { return heard(heardStranger, "rejoinFailed the seat is not yours"); }));
    EXPECT_FALSE(stranger->currentRoom());
    EXPECT_TRUE(stranger->isConnected()) << "a refused rejoin leaves the connection to the master server";

    // No nickname is set on this client, yet a hears Bo return: the name belongs to the seat.
    // Having no memory of the earlier session, it also gets joinedRoom where the interrupted
    // client above got connectionResumed.
    auto restarted = makeClient(port());
    RecordingListener heardRestarted;
    restarted->addCallbackTarget(&heardRestarted);
    restarted->connectUsingSettings("1");
    ASSERT_TRUE(pumpUntil([&] { return restarted->isConnected(); }));
    restarted->rejoinRoom(ticket);
    ASSERT_TRUE(pumpUntil([&] { return heard(heardRestarted, "joinedRoom"); }));
    EXPECT_TRUE(restarted->currentRoom()->member(2)->isLocal);
    EXPECT_FALSE(restarted->isMasterClient());
    EXPECT_TRUE(pumpUntil([&] { return heard(heardA, "playerReturned 2 Bo"); }));
}
