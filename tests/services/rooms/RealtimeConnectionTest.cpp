/*
 * Tests the connection side of the realtime service: connecting, leaving, losing the link, calls
 * made in the wrong state, and the shared clock. The service plays the local device and remote() a
 * scripted second member. Changes reach the room at once, but the device hears of them through
 * queued callbacks, which drain() delivers and returns as lines of text. Many tests therefore
 * check the state before the drain and then the exact lines it gives.
 */
#include "tests/services/rooms/RealtimeTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>

using Lines = std::vector<std::string>;

TEST_F(RealtimeFixture, DisconnectingLeavesTheRoomAndDropsWhatWasStillQueued) {
    hostWithRemoteGuest();
    // These two are queued for the device but not delivered yet. Neither appears in the drain
    // below, because disconnecting discards them.
    remote().raiseEvent(7, RealtimeList{true});
    remote().setRoomProperties({{"clientShootToGate", 1}});
    service.disconnect();
    EXPECT_FALSE(service.isConnected());
    EXPECT_FALSE(service.currentRoom());
    EXPECT_FALSE(service.isMasterClient());
    EXPECT_EQ(remote().room()->memberCount(), 1) << "the other member sees the leave at once";
    EXPECT_TRUE(remote().isMasterClient());

    service.connectUsingSettings("1");
    EXPECT_EQ(drain(), (Lines{"disconnected DisconnectByClient", "connectedToMaster"}));
    service.joinRandomRoom();
    EXPECT_EQ(drain(), Lines{"joinedRoom"}) << "the waiting remote's room is open again";
    // The device comes back as member 3: the room does not hand out the numbers of its first two
    // members again.
    EXPECT_EQ(service.currentRoom()->member(3)->isLocal, true);
}

TEST_F(RealtimeFixture, ALostConnectionIsNoticedOnTheNextDrain) {
    joinRemoteHost();
    remote().raiseEvent(8, RealtimeList{"Remote"});
    service.dropConnection(RealtimeDisconnectCause::ConnectionLost);
    EXPECT_FALSE(remote().room()->member(2)) << "the room loses the device at once";
    // The two sides disagree for a while: the room has already lost the device, but the device
    // believes it is connected until it drains its queue.
    EXPECT_TRUE(service.isConnected());
    service.raiseEvent(7, RealtimeList{true});
    service.setRoomProperties({{"k", 1}});
    // What the device sends over the broken link vanishes without an error, and the remote sees
    // neither the event nor the property.
    EXPECT_TRUE(remote().receivedEvents().empty());
    EXPECT_TRUE(remote().roomPropertyUpdates().empty());

    EXPECT_EQ(drain(), (Lines{"eventReceived 8 [\"Remote\"] from 1", "disconnected ConnectionLost"}))
        << "what arrived before the break is still delivered, what was sent after it is lost";
    EXPECT_FALSE(service.isConnected());
    EXPECT_FALSE(service.currentRoom());
    // Breaking a link that is no longer there is a mistake in the test script, so it throws
    // instead of being ignored.
    EXPECT_THROW(service.dropConnection(RealtimeDisconnectCause::Timeout), std::logic_error);
}

TEST_F(RealtimeFixture, AJoinOverABrokenLinkReachesNoRoom) {
    connect();
    remote().hostRoom();
    service.dropConnection(RealtimeDisconnectCause::ConnectionLost);
    // The service does not know of the break yet and accepts the call. The room keeps its one
    // member, and the drain reports the lost connection with no answer to the join.
    service.joinRandomRoom();
    EXPECT_EQ(remote().room()->memberCount(), 1);
    EXPECT_EQ(drain(), Lines{"disconnected ConnectionLost"});
    connect();
    service.joinRandomRoom();
    EXPECT_EQ(drain(), Lines{"joinedRoom"}) << "a new connection works again";
}

TEST_F(RealtimeFixture, ALostConnectionAfterDisconnectingIsNotReportedTwice) {
    joinRemoteHost();
    service.dropConnection(RealtimeDisconnectCause::Timeout);
    // Disconnecting overtakes the break that is still waiting to be noticed, so there is one
    // report, and it names the client as the cause.
    service.disconnect();
    EXPECT_EQ(drain(), Lines{"disconnected DisconnectByClient"});
}

TEST_F(RealtimeFixture, ALostConnectionWhileConnectingIsAFailedConnect) {
    service.connectUsingSettings("1");
    // The break comes before the connect was answered, so connectedToMaster is never delivered.
    // The connect() at the end shows that a new attempt works afterwards.
    service.dropConnection(RealtimeDisconnectCause::ConnectFailed);
    EXPECT_EQ(drain(), Lines{"disconnected ConnectFailed"});
    EXPECT_FALSE(service.isConnected());
    connect();
}

TEST_F(RealtimeFixture, CallsInTheWrongStateAreIgnoredWithAWarning) {
    // In each row, arrange brings the service into a state, act makes the call that does not fit
    // it, and logged is the expected warning. The rows share one service, so each must start
    // disconnected with an empty queue.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> act;
        const char* logged;
    };
    const Case cases[] = {
        {"connect twice", [&] { connect(); }, [&] { service.connectUsingSettings("1"); },
         "connectUsingSettings ignored while connected to the master server"},
        {"join before connecting", [] {}, [&] { service.joinRandomRoom(); },
         "joinRandomRoom ignored while disconnected"},
        {"create while joining",
         [&] {
             connect();
             service.joinRandomRoom();
         },
         [&] { service.createRoom(2); }, "createRoom ignored while joining a room"},
        {"create while in a room", [&] { hostWithRemoteGuest(); }, [&] { service.createRoom(2); },
         "createRoom ignored while in a room"},
        {"write the room outside one", [&] { connect(); },
         [&] {
             service.setRoomProperties({{"k", 1}});
         },
         "setRoomProperties ignored while connected to the master server"},
        {"raise an event outside a room", [] {}, [&] { service.raiseEvent(1, std::nullopt); },
         "raiseEvent ignored while disconnected"},
        {"disconnect twice", [] {}, [&] { service.disconnect(); }, "disconnect ignored: not connected"},
        {"a room for nobody", [&] { connect(); }, [&] { service.createRoom(0); },
         "createRoom needs 1 to 255 players, not 0"},
        {"a room too big", [&] { connect(); }, [&] { service.createRoom(256); },
         "createRoom needs 1 to 255 players, not 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        auto roomBefore = service.currentRoom();
        // The count is compared and not expected to be zero, because arrange may leave an answer
        // waiting, as the join in "create while joining" does. The log is cleared after arrange so
        // that the warning must come from act.
        size_t queued = eng::ServiceQueue::pending();
        eng::Log::clear();
        c.act();
        EXPECT_TRUE(eng::Log::contains(c.logged));
        EXPECT_EQ(eng::ServiceQueue::pending(), queued);
        EXPECT_EQ(service.currentRoom().has_value(), roomBefore.has_value());
        if (service.isConnected()) {
            // Brings everything back for the next row. The remote is asked first because leaving a
            // room it is not in would throw.
            if (remote().inRoom()) {
                remote().leaveRoom();
            }
            service.disconnect();
        }
        drain();
        EXPECT_FALSE(remote().inRoom());
    }
}

TEST_F(RealtimeFixture, ScriptMistakesFailLoudly) {
    // The remote is driven by the test itself, so its misuse throws, unlike the device's calls
    // above, which log a warning and go on.
    EXPECT_THROW(remote().raiseEvent(1), std::logic_error);
    EXPECT_THROW(remote().setRoomProperties({{"k", 1}}), std::logic_error);
    EXPECT_THROW(remote().leaveRoom(), std::logic_error);
    EXPECT_THROW(remote().hostRoom(0), std::invalid_argument);
    remote().hostRoom();
    EXPECT_THROW(remote().hostRoom(), std::logic_error);
    EXPECT_THROW(remote().joinRandomRoom(), std::logic_error);
}

TEST_F(RealtimeFixture, TheServiceClockIsSharedSetByTheScriptAndNeverGoesBack) {
    EXPECT_EQ(service.serverTime(), 0.0);
    service.setServerTime(1000.25);
    service.advanceServerTime(0.4);
    EXPECT_DOUBLE_EQ(service.serverTime(), 1000.65);
    // Setting the time the clock already shows is accepted; it just may not go back.
    service.setServerTime(1000.65);
    // NaN is false in every ordering comparison and infinity is later than any time, so a simple
    // check for an earlier time would let both through.
    const double bad[] = {999.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()};
    for (double t : bad) {
        EXPECT_THROW(service.setServerTime(t), std::invalid_argument) << t;
    }
    EXPECT_THROW(service.advanceServerTime(-0.01), std::invalid_argument);
    // The refused calls have left the clock where it was.
    EXPECT_DOUBLE_EQ(service.serverTime(), 1000.65);

    EXPECT_EQ(service.ping(), 0);
    service.setPing(48);
    EXPECT_EQ(service.ping(), 48);
    EXPECT_THROW(service.setPing(-1), std::invalid_argument);
}
