/*
 * Exercises the room server in memory, with no sockets and no waiting. The tests call connected,
 * received and disconnected as a transport would, and FakeTransport keeps what the server sends
 * and which connections it closes. A reply is there as soon as the call returns, so checks follow
 * directly. Time stands still unless a test advances the clock variable, which makes the rate
 * limits exact to test.
 */
#include "services/roomserver/RoomServer.h"
#include "engine/core/Log.h"
#include "services/rooms/RoomMessages.h"
#include "services/rooms/WireCodec.h"
#include "tests/services/roomserver/FakeTransport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

class RoomServerTest : public ::testing::Test {
  protected:
    // Read by the server through the lambda below at each call, so adding to it moves the server's
    // time. It and the transport are declared before the server, which is built from them.
    double now = 100;
    FakeTransport net;
    RoomServer server{net, [this] { return now; }};

    // Goes through the encoder, so the server decodes a message just as it would from the network.
    // Malformed input has to be handed to received directly.
    void say(RoomServer::ConnectionId id, const wire::ClientMessage& message) {
        server.received(id, wire::encode(message));
    }
    // The connection has to be announced before its hello. Greeting does not enter a room, which
    // takes a separate message.
    void greet(RoomServer::ConnectionId id, const std::string& name, const std::string& version = "1",
               RealtimeTable properties = {}) {
        server.connected(id);
        say(id, wire::Hello{version, name, std::move(properties)});
    }
    // 1 hosts a room of two, 2 joins it.
    void pair() {
        // Connection ids and actor numbers happen to agree in this room, 1 for the host and 2 for
        // the guest. In other tests they differ, as an actor number counts within its room.
        greet(1, "Host", "1", {{"Flag", int32_t{4}}});
        greet(2, "Guest", "1", {{"Flag", int32_t{9}}});
        say(1, wire::JoinRandom{});
        // Fails, as no room is open yet; the first test checks that answer.
        say(1, wire::CreateRoom{2});
        say(2, wire::JoinRandom{});
    }
};

} // namespace

TEST_F(RoomServerTest, RoomsOfTwoHandOutActorsAndTheMasterRole) {
    pair();
    EXPECT_EQ(net.last<wire::Welcome>(1).serverTime, 100);
    EXPECT_EQ(net.last<wire::JoinRandomFailed>(1).code, 32760);
    // Each member gets a view of its own: the host's marks actor 1 as local, the guest's marks
    // actor 2.
    auto hostView = net.all<wire::Joined>(1).at(0).room;
    EXPECT_TRUE(hostView.member(1)->isMasterClient);
    EXPECT_TRUE(hostView.member(1)->isLocal);
    auto guestView = net.last<wire::Joined>(2).room;
    ASSERT_EQ(guestView.memberCount(), 2);
    EXPECT_EQ(guestView.member(1)->nickname, "Host");
    EXPECT_EQ(tableValue<int32_t>(guestView.member(1)->properties, "Flag", 0), 4);
    EXPECT_TRUE(guestView.member(2)->isLocal);
    EXPECT_FALSE(guestView.member(2)->isMasterClient);
    auto entered = net.last<wire::MemberEntered>(1).member;
    EXPECT_EQ(entered.actorNumber, 2);
    EXPECT_EQ(tableValue<int32_t>(entered.properties, "Flag", 0), 9);

    // The room is full: a third opens its own.
    greet(3, "Third");
    say(3, wire::JoinRandom{});
    EXPECT_EQ(net.all<wire::JoinRandomFailed>(3).size(), 1u);

    // The master leaves: the guest becomes master of a room that stays.
    server.disconnected(1);
    auto left = net.last<wire::MemberLeft>(2);
    EXPECT_EQ(left.actor, 1);
    EXPECT_EQ(left.newMasterActor, 2);
    // The room outlives its master as long as a member remains, and goes with the last one.
    EXPECT_EQ(server.rooms().roomCount(), 1u);
    server.disconnected(2);
    EXPECT_EQ(server.rooms().roomCount(), 0u);
}

TEST_F(RoomServerTest, AClientOfAnotherWireVersionIsToldAtOnce) {
    server.connected(7);
    auto hello = wire::encode(wire::Hello{"1", "Future", {}});
    // The second byte of a message carries the wire version. Changing it after encoding imitates a
    // client of another version whose message is otherwise well formed.
    hello[1] = wire::kVersion + 1;
    server.received(7, hello);
    EXPECT_EQ(net.closed[7], wire::CloseReason::WrongVersion);
    EXPECT_TRUE(net.sent[7].empty());
}

TEST_F(RoomServerTest, OtherGameVersionsNeverMeet) {
    greet(1, "Old", "1");
    // This leaves a seat open, so nothing but the game version keeps the second client out.
    say(1, wire::CreateRoom{2});
    greet(2, "New", "2");
    say(2, wire::JoinRandom{});
    EXPECT_EQ(net.all<wire::JoinRandomFailed>(2).size(), 1u);
    EXPECT_TRUE(net.all<wire::MemberEntered>(1).empty());
}

TEST_F(RoomServerTest, EventsReachOnlyTheOtherMembersWithTheServersStamp) {
    pair();
    // A third connection in a room of its own shows that events stay within the sender's room.
    greet(3, "Elsewhere");
    say(3, wire::CreateRoom{2});
    say(2, wire::RaiseEvent{7, RealtimeList{true}});
    say(1, wire::RaiseEvent{4, RealtimeList{eng::Vec3{1, 0, 0}, eng::Vec3{}, int32_t{20}},
                            RealtimeDelivery::UnreliableSequenced});
    auto atHost = net.last<wire::EventArrived>(1);
    EXPECT_EQ(atHost.code, 7);
    EXPECT_EQ(atHost.senderActor, 2); // the connection's own actor; a client never names a sender
    EXPECT_EQ(net.last<wire::EventArrived>(2).senderActor, 1);
    // The delivery mode the sender chose is used for passing the event on.
    EXPECT_EQ(net.lastDelivery[2], RealtimeDelivery::UnreliableSequenced);
    EXPECT_EQ(net.all<wire::EventArrived>(1).size(), 1u) << "never back to the sender";
    EXPECT_TRUE(net.all<wire::EventArrived>(3).empty()) << "another room hears nothing";

    // Outside a room an event goes nowhere and is refused.
    greet(4, "Lobby");
    say(4, wire::RaiseEvent{7, RealtimeList{true}});
    EXPECT_EQ(net.last<wire::Refused>(4).reason, wire::Refusal::BadState);
}

TEST_F(RoomServerTest, RoomWritesMergeAndEchoToEveryMemberWithTheWriter) {
    pair();
    say(2, wire::SetRoomProperties{{{"serverFlag", int32_t{4}}, {"serverFormation", int32_t{2}}}});
    say(1, wire::SetRoomProperties{{{"gameTimer", 180.0f}}});
    // Both members, the writer included, must see the two writes in the same order, with the
    // guest's first.
    for (RoomServer::ConnectionId id : {1u, 2u}) {
        auto writes = net.all<wire::RoomPropertiesChanged>(id);
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].writerActor, 2);
        EXPECT_EQ(writes[0].changed.size(), 2u);
        EXPECT_EQ(writes[1].writerActor, 1);
        EXPECT_EQ(writes[1].changed.size(), 1u) << "only the keys of that write";
    }
    // A newcomer to the room would see the merged table.
    server.disconnected(2);
    // The guest's departure frees the seat this client takes. The keys the guest wrote stay: two
    // of its own and one of the host's make three.
    greet(5, "Late");
    say(5, wire::JoinRandom{});
    auto view = net.last<wire::Joined>(5).room;
    EXPECT_EQ(view.properties.size(), 3u);
    EXPECT_EQ(tableValue<float>(view.properties, "gameTimer", 0), 180.0f);
}

TEST_F(RoomServerTest, NicknamesAndPlayerPropertiesReachTheRoom) {
    pair();
    say(2, wire::SetNickname{"Renamed"});
    say(2, wire::SetPlayerProperties{{{"Formation", int32_t{3}}}});
    // The notice carries the whole member as it now stands, so the last one shows the new name,
    // the key from the hello and the key just added.
    auto changed = net.last<wire::MemberChanged>(1).member;
    EXPECT_EQ(changed.nickname, "Renamed");
    EXPECT_EQ(tableValue<int32_t>(changed.properties, "Flag", 0), 9) << "merged, not replaced";
    EXPECT_EQ(tableValue<int32_t>(changed.properties, "Formation", 0), 3);
}

TEST_F(RoomServerTest, RequestsPastTheLimitsAreRefusedAndTheRoomKeepsItsState) {
    pair();
    struct Case {
        const char* name;
        wire::ClientMessage message;
    };
    RealtimeTable tooManyForAPlayer;
    // The loop includes the limit itself, which makes one key more than allowed.
    for (size_t i = 0; i <= wire::kMaxPlayerProperties; ++i) {
        tooManyForAPlayer["p" + std::to_string(i)] = int32_t{1};
    }
    const std::vector<Case> cases{
        {"long nickname", wire::SetNickname{std::string(wire::kMaxNickname + 1, 'n')}},
        {"big event", wire::RaiseEvent{1, RealtimeList{std::string(wire::kMaxText, 'x')}}},
        {"too many player keys", wire::SetPlayerProperties{tooManyForAPlayer}},
        {"room of 0", wire::CreateRoom{0}},
        {"second hello", wire::Hello{"1", "Again", {}}},
    };
    for (const auto& c : cases) {
        // Counting before and after shows that each request draws exactly one refusal, whatever
        // the earlier cases added.
        size_t before = net.all<wire::Refused>(2).size();
        say(2, c.message);
        EXPECT_EQ(net.all<wire::Refused>(2).size(), before + 1) << c.name;
    }
    // The other member must notice nothing of the refused requests.
    EXPECT_TRUE(net.all<wire::MemberChanged>(1).empty());
    EXPECT_TRUE(net.all<wire::EventArrived>(1).empty());
    EXPECT_TRUE(net.closed.empty()) << "a few mistakes do not close a connection";

    // A room fills up to its limit of keys; the write that would pass it is refused whole.
    for (size_t i = 0; i < wire::kMaxRoomProperties; i += 16) {
        // Batches hold 16 new keys, k0 to k15, then k16 to k31 and so on. The limit has to be a
        // multiple of 16, or the last batch would itself go past it and be refused.
        RealtimeTable batch;
        for (size_t k = i; k < i + 16; ++k) {
            batch["k" + std::to_string(k)] = int32_t{1};
        }
        // Moves the clock on between writes, so that the limit on how often a room is written does
        // not interfere with the limit on its keys.
        now += 1;
        say(1, wire::SetRoomProperties{batch});
    }
    say(1, wire::SetRoomProperties{{{"one-too-many", int32_t{1}}}});
    EXPECT_EQ(net.last<wire::Refused>(1).reason, wire::Refusal::TooLarge);
    // Counts the full batches only, so the refused write was not passed on to the guest.
    EXPECT_EQ(net.all<wire::RoomPropertiesChanged>(2).size(), wire::kMaxRoomProperties / 16);
}

TEST_F(RoomServerTest, RepeatedAbuseClosesThatConnectionOnly) {
    pair();
    struct Case {
        const char* name;
        std::function<void(RoomServer::ConnectionId)> abuse;
    };
    const std::vector<Case> cases{
        {"malformed packets",
         [this](RoomServer::ConnectionId id) {
             server.received(id, std::vector<std::uint8_t>{0xB5, 1, 200, 1});
         }},
        {"an event flood",
         [this](RoomServer::ConnectionId id) {
             say(id, wire::RaiseEvent{5, RealtimeList{}});
         }},
        {"a room property flood",
         [this](RoomServer::ConnectionId id) {
             say(id, wire::SetRoomProperties{{{"serverFlag", int32_t{1}}}});
         }},
        {"requests before the hello", [this](RoomServer::ConnectionId id) { say(id, wire::JoinRandom{}); }},
    };
    // Starts clear of connections 1 and 2, whose room must come through untouched.
    RoomServer::ConnectionId next = 10;
    for (const auto& c : cases) {
        RoomServer::ConnectionId id = next++;
        server.connected(id);
        // For the last case the missing hello is itself the abuse, so that connection must not be
        // greeted.
        if (std::string(c.name) != "requests before the hello") {
            say(id, wire::Hello{"1", c.name, {}});
            say(id, wire::CreateRoom{2});
        }
        // The bound of 5000 only ends the loop if the server never closes the connection; the
        // check after it then fails. The test does not fix how many offences are tolerated.
        for (int i = 0; i < 5000 && !net.closed.contains(id); ++i) {
            c.abuse(id); // all within one instant of the clock
        }
        EXPECT_EQ(net.closed[id], wire::CloseReason::Abuse) << c.name;
        // A ping would normally be answered, so an unchanged count shows that the server now
        // ignores this connection.
        size_t heard = net.sent[id].size();
        say(id, wire::Ping{1});
        EXPECT_EQ(net.sent[id].size(), heard) << c.name << ": a closing connection is not served";
        server.disconnected(id);
    }
    // Asked with contains, since indexing the map would add the very entry whose absence is being
    // checked.
    EXPECT_FALSE(net.closed.contains(1));
    EXPECT_FALSE(net.closed.contains(2));
    say(1, wire::RaiseEvent{7, RealtimeList{true}});
    EXPECT_EQ(net.all<wire::EventArrived>(2).size(), 1u) << "the others play on";
}

TEST_F(RoomServerTest, TheMatchsTrafficStaysWithinTheLimits) {
    pair();
    // Ten units and the ball, 50 times a second, for ten seconds; statistics after each flick.
    for (int step = 0; step < 500; ++step) {
        // 500 steps of 0.02 seconds make the ten seconds. One connection sends 11 events a step,
        // or 550 a second, and the limits must leave room for that.
        now += 0.02;
        for (int unit = 0; unit < 11; ++unit) {
            say(1, wire::RaiseEvent{
                       5, RealtimeList{eng::Vec3{}, eng::Vec3{}, std::string("PlayerUnit-1"), int32_t{30}},
                       RealtimeDelivery::UnreliableSequenced});
        }
        // True at steps 0, 25 and so on up to 475, which gives 20 room writes, two a second.
        if (step % 25 == 0) {
            say(1, wire::SetRoomProperties{{{"serverPassCount", int32_t{step}}}});
        }
    }
    EXPECT_TRUE(net.closed.empty());
    EXPECT_TRUE(net.all<wire::Refused>(1).empty());
    // 500 steps of 11 events, with none dropped on the way to the guest.
    EXPECT_EQ(net.all<wire::EventArrived>(2).size(), 5500u);
}
