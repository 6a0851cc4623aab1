// A member whose link breaks keeps its seat for the grace period; only the secret the server gave
// that member takes it back.
#include "services/rooms/RoomMessages.h"
#include "services/roomserver/RoomServer.h"
#include "tests/services/roomserver/FakeTransport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Time stands still unless a test changes `now`: the server reads its clock through the lambda, so
// grace periods run out without real waiting. Requests go straight into `server`, and its answers
// are read back from `net` by connection id. `net` and `now` are declared before `server` because
// its constructor is handed both.
class SeatRejoinTest : public ::testing::Test {
  protected:
    static constexpr double kGrace = 10;
    double now = 50;
    FakeTransport net;
    RoomServer server{net, [this] { return now; },
                      [] {
                          RoomServer::Limits limits;
                          limits.seatGraceSeconds = kGrace;
                          return limits;
                      }()};

    // Requests are encoded first, so each one passes through the server's own decoding as it would
    // off a real link.
    void say(RoomServer::ConnectionId id, const wire::ClientMessage& message) {
        server.received(id, wire::encode(message));
    }
    void greet(RoomServer::ConnectionId id, const std::string& name) {
        server.connected(id);
        say(id, wire::Hello{"1", name, {}});
    }
    // 1 hosts, 2 joins; the room gets a property.
    void SetUp() override {
        greet(1, "Host");
        greet(2, "Guest");
        // Order matters here: the creator becomes actor 1 and the joiner actor 2, which the tests
        // use as fixed numbers. The two also fill this room of two, so a third connection finds no
        // place.
        say(1, wire::CreateRoom{2});
        say(2, wire::JoinRandom{});
        say(1, wire::SetRoomProperties{{{"gameTimer", 180.0f}}});
    }
    // Takes the latest grant, since a connection's messages pile up in `net`. Call it only for a
    // connection that has been granted a seat; `back()` needs at least one entry.
    wire::SeatGranted seatOf(RoomServer::ConnectionId id) { return net.all<wire::SeatGranted>(id).back(); }
    wire::Rejoin rejoinWith(const wire::SeatGranted& seat) { return {seat.room, seat.actor, seat.secret}; }
};

} // namespace

TEST_F(SeatRejoinTest, EveryJoinGrantsASeatWithASecretOfItsOwn) {
    auto host = seatOf(1);
    auto guest = seatOf(2);
    EXPECT_EQ(host.actor, 1);
    EXPECT_EQ(guest.actor, 2);
    EXPECT_EQ(host.room, guest.room);
    EXPECT_EQ(host.graceSeconds, kGrace);
    EXPECT_GE(host.secret.size(), 32u);
    EXPECT_NE(host.secret, guest.secret);
    for (const auto& message : net.sent[1]) {
        if (const auto* back = std::get_if<wire::MemberEntered>(&message)) {
            EXPECT_EQ(back->member.actorNumber, 2) << "the host hears of the guest, not its secret";
        }
    }
}

TEST_F(SeatRejoinTest, ABrokenLinkKeepsTheSeatAndTheSameActorComesBackWithTheRoom) {
    auto seat = seatOf(2);
    server.disconnected(2, RoomServer::Ending::Broken);
    ASSERT_EQ(net.all<wire::MemberAway>(1).size(), 1u);
    EXPECT_EQ(net.all<wire::MemberAway>(1)[0].actor, 2);
    EXPECT_EQ(net.all<wire::MemberAway>(1)[0].graceSeconds, kGrace);
    EXPECT_TRUE(net.all<wire::MemberLeft>(1).empty());

    // Nobody else can take the kept place.
    greet(3, "Stranger");
    say(3, wire::JoinRandom{});
    EXPECT_EQ(net.all<wire::JoinRandomFailed>(3).size(), 1u);

    // The link broke at 50 and the grace is 10, so the seat runs until 60. This tick comes at 59
    // and must leave it alone.
    now += kGrace - 1;
    server.tick();
    greet(4, "Guest");
    say(4, wire::Rejoin{rejoinWith(seat)});
    ASSERT_EQ(net.all<wire::Joined>(4).size(), 1u);
    // The snapshot is written for its receiver: connection 4 is new, yet actor 2 is marked local
    // in it. The host stays master throughout.
    auto room = net.all<wire::Joined>(4)[0].room;
    EXPECT_TRUE(room.member(2)->isLocal);
    EXPECT_FALSE(room.member(2)->isMasterClient);
    EXPECT_TRUE(room.member(1)->isMasterClient);
    EXPECT_EQ(tableValue<float>(room.properties, "gameTimer", 0), 180.0f);
    // Coming back does not change the secret, so the same `Rejoin` would serve after another
    // break.
    EXPECT_EQ(seatOf(4).secret, seat.secret);
    ASSERT_EQ(net.all<wire::MemberBack>(1).size(), 1u);
    EXPECT_EQ(net.all<wire::MemberBack>(1)[0].member.actorNumber, 2);

    // The match goes on between the host and the returned guest.
    say(1, wire::RaiseEvent{7, RealtimeList{true}});
    ASSERT_EQ(net.all<wire::EventArrived>(4).size(), 1u);
    EXPECT_EQ(net.all<wire::EventArrived>(4)[0].senderActor, 1);
}

TEST_F(SeatRejoinTest, TheSeatIsLostWhenTheGraceRunsOutOrTheMemberSaidGoodbye) {
    auto seat = seatOf(2);
    server.disconnected(2, RoomServer::Ending::Broken);
    // 50 + 10 = 60, exactly the end of the grace, already counts as run out. The tick is what
    // frees the seat and tells the host.
    now += kGrace;
    server.tick();
    ASSERT_EQ(net.all<wire::MemberLeft>(1).size(), 1u);
    EXPECT_EQ(net.all<wire::MemberLeft>(1)[0].actor, 2);
    greet(4, "Guest");
    say(4, wire::Rejoin{rejoinWith(seat)});
    ASSERT_EQ(net.all<wire::RejoinFailed>(4).size(), 1u);
    EXPECT_EQ(net.all<wire::RejoinFailed>(4)[0].reason, wire::RejoinRefusal::NoSuchSeat);

    // A goodbye frees the seat at once.
    auto hostSeat = seatOf(1);
    server.disconnected(1, RoomServer::Ending::Left);
    greet(5, "Host");
    say(5, wire::Rejoin{rejoinWith(hostSeat)});
    EXPECT_EQ(net.all<wire::RejoinFailed>(5).at(0).reason, wire::RejoinRefusal::NoSuchSeat);
}

TEST_F(SeatRejoinTest, OnlyTheSeatsOwnSecretTakesIt) {
    auto guest = seatOf(2);
    auto host = seatOf(1);
    server.disconnected(2, RoomServer::Ending::Broken);
    greet(3, "Guest"); // the same nickname proves nothing
    struct Attempt {
        const char* what;
        wire::Rejoin request;
    };
    // Changes only the last character: a '0' becomes '1' and anything else becomes '0'. The result
    // always differs from the real secret while keeping its length.
    std::string almost = guest.secret;
    almost.back() = almost.back() == '0' ? '1' : '0';
    // The last attempt aims at a member who is still connected, and it gets the same refusal as
    // those for the empty seat.
    const std::vector<Attempt> attempts{
        {"the host's secret for the guest's seat", {guest.room, guest.actor, host.secret}},
        {"a secret one character off", {guest.room, guest.actor, almost}},
        {"no secret", {guest.room, guest.actor, ""}},
        {"the guest's secret for the host's seat", {guest.room, host.actor, guest.secret}},
    };
    for (const auto& attempt : attempts) {
        say(3, attempt.request);
        ASSERT_FALSE(net.all<wire::RejoinFailed>(3).empty()) << attempt.what;
        EXPECT_EQ(net.all<wire::RejoinFailed>(3).back().reason, wire::RejoinRefusal::WrongSecret)
            << attempt.what;
    }
    EXPECT_TRUE(net.all<wire::Joined>(3).empty());
    EXPECT_TRUE(net.all<wire::MemberBack>(1).empty());
    // The same connection asks again after four refusals, so failed tries neither close the link
    // nor use up the seat.
    say(3, wire::Rejoin{rejoinWith(guest)});
    EXPECT_EQ(net.all<wire::Joined>(3).size(), 1u) << "the wrong tries did not cost the real owner the seat";
}

TEST_F(SeatRejoinTest, ARejoinOverALinkNotYetSeenBrokenReplacesIt) {
    auto seat = seatOf(2);
    // Nothing has told the server that connection 2 ended, so the seat still counts as occupied
    // when the rejoin arrives.
    greet(3, "Guest");
    say(3, wire::Rejoin{rejoinWith(seat)});
    ASSERT_EQ(net.all<wire::Joined>(3).size(), 1u);
    EXPECT_EQ(net.closed.at(2), wire::CloseReason::Replaced);
    EXPECT_EQ(net.all<wire::MemberBack>(1).size(), 1u);
    // The old link's end, when it comes, changes nothing for the seat.
    server.disconnected(2, RoomServer::Ending::Broken);
    // By now the seat belongs to connection 3. If the late ending of connection 2 were still tied
    // to the seat, the host would hear that a playing member is away.
    EXPECT_TRUE(net.all<wire::MemberAway>(1).empty());
    say(1, wire::RaiseEvent{7, RealtimeList{true}});
    EXPECT_EQ(net.all<wire::EventArrived>(3).size(), 1u);
    EXPECT_TRUE(net.all<wire::EventArrived>(2).empty());
}

TEST_F(SeatRejoinTest, AMemberAloneInItsRoomKeepsNoSeat) {
    // The guest says goodbye, so no seat is held for it and the host is the only one left.
    server.disconnected(2, RoomServer::Ending::Left);
    auto seat = seatOf(1);
    server.disconnected(1, RoomServer::Ending::Broken);
    // The room goes at once, without a tick or a change of the clock: nobody is there to wait for
    // the host.
    EXPECT_EQ(server.rooms().roomCount(), 0u);
    greet(3, "Host");
    say(3, wire::Rejoin{rejoinWith(seat)});
    EXPECT_EQ(net.all<wire::RejoinFailed>(3).at(0).reason, wire::RejoinRefusal::NoSuchSeat);
}
