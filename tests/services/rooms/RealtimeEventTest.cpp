/*
 * Checks who receives raised events, in which order and with what content. The remote logs what
 * reaches it during raiseEvent, so its log is compared without a drain, whereas events for this
 * device come out as text lines from drain().
 */
#include "tests/services/rooms/RealtimeTestSupport.h"

using Lines = std::vector<std::string>;
using Received = ScriptedRemote::ReceivedEvent;

TEST_F(RealtimeFixture, EventsReachTheOtherMemberInOrderAndNeverTheSender) {
    hostWithRemoteGuest();
    const RealtimeList ball{eng::Vec3{1.5f, 0, 0}, eng::Vec3{-2, 3, -0.5f}, 48};
    service.raiseEvent(4, ball);
    service.raiseEvent(2, std::nullopt);
    // An event with no content and one with an empty list must stay distinct on arrival.
    service.raiseEvent(9, RealtimeList{});
    EXPECT_EQ(remote().receivedEvents(),
              (std::vector<Received>{{4, ball, 1}, {2, std::nullopt, 1}, {9, RealtimeList{}, 1}}));
    EXPECT_TRUE(drain().empty()) << "an event came back to its sender";

    remote().raiseEvent(5, RealtimeList{eng::Vec3{}, eng::Vec3{}, "PlayerUnit-3", 30});
    EXPECT_EQ(drain(), Lines{"eventReceived 5 [(0, 0, 0), (0, 0, 0), \"PlayerUnit-3\", 30] from 2"});
    EXPECT_EQ(remote().receivedEvents().size(), 3u) << "the remote heard its own event";
}

TEST_F(RealtimeFixture, AStreamOfEventsArrivesOnceEachInSendingOrder) {
    joinRemoteHost();
    Lines expected;
    for (int32_t i = 0; i < 60; ++i) {
        // The index travels as the payload, so a lost, repeated or swapped event changes the
        // compared sequence.
        remote().raiseEvent(4, RealtimeList{i});
        expected.push_back(eng::cat("eventReceived 4 [", i, "] from 1"));
    }
    EXPECT_EQ(drain(), expected);
    EXPECT_TRUE(drain().empty());
}

TEST_F(RealtimeFixture, EventsWithoutAnotherMemberReachNobodyAndAreNotKept) {
    connect();
    service.createRoom(2);
    drain();
    // Raised while the sender is alone. The later event carries false instead of true, so the log
    // shows which of the two arrived.
    service.raiseEvent(7, RealtimeList{true});
    ASSERT_TRUE(remote().joinRandomRoom());
    drain();
    EXPECT_TRUE(remote().receivedEvents().empty());
    service.raiseEvent(7, RealtimeList{false});
    EXPECT_EQ(remote().receivedEvents(), (std::vector<Received>{{7, RealtimeList{false}, 1}}));
    remote().clearLogs();
    EXPECT_TRUE(remote().receivedEvents().empty());
}
