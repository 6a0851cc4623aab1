/*
 * Follows two members through creating, joining, leaving and writing to rooms, and compares the
 * room as each of them sees it. The service's copy catches up when the queue is drained, while the
 * remote's copy is read directly. Most tests start from the fixture's helpers, which fix the actor
 * numbers: the side that opens the room is 1 and the joiner is 2. Property tests check the merged
 * tables as well as the changes announced.
 */
#include "tests/services/rooms/RealtimeTestSupport.h"

using Lines = std::vector<std::string>;

namespace {

// Counts the flags across all members, so a room with two masters or with none is caught, which a
// look at a single member would miss.
int masterCount(const RealtimeRoom& room) {
    int masters = 0;
    for (const auto& [actor, member] : room.members) {
        masters += member.isMasterClient ? 1 : 0;
    }
    return masters;
}

} // namespace

TEST_F(RealtimeFixture, TheCreatorIsMasterAndSeesTheNewcomersNameAndProperties) {
    service.setNickname("Host");
    service.setLocalPlayerProperties({{"Flag", 3}, {"Formation", 1}, {"AvatarUrl", "http://a/1.png"}});
    remote().setNickname("Guest");
    remote().setPlayerProperties({{"Flag", 17}, {"Formation", 4}});
    connect();
    service.createRoom(2);
    // The remote joins before joinedRoom has been delivered, so a single drain returns both
    // callbacks and also proves their order.
    ASSERT_TRUE(remote().joinRandomRoom());
    EXPECT_EQ(drain(), (Lines{"joinedRoom", "playerEnteredRoom 2 Guest"}));

    auto room = service.currentRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->maxPlayers, 2);
    EXPECT_EQ(room->memberCount(), 2);
    EXPECT_EQ(masterCount(*room), 1);
    EXPECT_TRUE(service.isMasterClient());
    EXPECT_FALSE(remote().isMasterClient());
    EXPECT_EQ(room->masterClient()->actorNumber, 1);
    EXPECT_TRUE(room->masterClient()->isLocal);
    const RealtimeMember* guest = room->firstNonMaster();
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(guest->actorNumber, 2);
    EXPECT_FALSE(guest->isLocal);
    EXPECT_EQ(guest->nickname, "Guest");
    EXPECT_EQ(tableValue(guest->properties, "Flag", -1), 17);
    EXPECT_EQ(tableValue(guest->properties, "Formation", -1), 4);

    auto remoteView = remote().room();
    ASSERT_TRUE(remoteView);
    EXPECT_EQ(remoteView->name, room->name);
    EXPECT_EQ(masterCount(*remoteView), 1);
    EXPECT_EQ(remote().actorNumber(), 2);
    const RealtimeMember* host = remoteView->member(1);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->nickname, "Host");
    // isLocal depends on who is looking: actor 1 is local in the service's room but not in the
    // remote's copy of the same room.
    EXPECT_FALSE(host->isLocal);
    EXPECT_EQ(tableValue<std::string>(host->properties, "AvatarUrl", ""), "http://a/1.png");
}

TEST_F(RealtimeFixture, AJoinerOfAWaitingRoomIsNotMaster) {
    remote().setNickname("Waiting");
    remote().setPlayerProperties({{"Flag", 9}});
    connect();
    remote().hostRoom();
    service.setNickname("Early");
    service.joinRandomRoom();
    service.setNickname("Joiner"); // after the join went out, before its answer
    EXPECT_EQ(drain(), Lines{"joinedRoom"});

    auto room = service.currentRoom();
    ASSERT_TRUE(room);
    EXPECT_FALSE(service.isMasterClient());
    EXPECT_TRUE(remote().isMasterClient());
    EXPECT_EQ(room->memberCount(), 2);
    EXPECT_EQ(masterCount(*room), 1);
    EXPECT_EQ(room->masterClient()->nickname, "Waiting");
    EXPECT_EQ(tableValue(room->masterClient()->properties, "Flag", -1), 9);
    const RealtimeMember* self = room->member(2);
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->isLocal);
    EXPECT_EQ(self->nickname, "Joiner");
    // The name set between the join and its answer must replace "Early" in the remote's copy too,
    // not just in the local one.
    EXPECT_EQ(remote().room()->member(2)->nickname, "Joiner");
}

TEST_F(RealtimeFixture, TheMasterRolePassesOnAndActorNumbersAreNeverReused) {
    joinRemoteHost();
    // The remote is actor 1 and master here, this device actor 2. Once the remote leaves, the role
    // passes to actor 2. On its return the remote gets 3 rather than its old 1, and the role stays
    // where it is.
    remote().leaveRoom();
    EXPECT_EQ(drain(), Lines{"playerLeftRoom 1 Remote"});
    EXPECT_TRUE(service.isMasterClient());
    EXPECT_EQ(service.currentRoom()->memberCount(), 1);
    EXPECT_EQ(masterCount(*service.currentRoom()), 1);

    ASSERT_TRUE(remote().joinRandomRoom());
    EXPECT_EQ(drain(), Lines{"playerEnteredRoom 3 Remote"});
    EXPECT_EQ(remote().actorNumber(), 3);
    EXPECT_TRUE(service.isMasterClient());
    EXPECT_FALSE(remote().isMasterClient());
}

TEST_F(RealtimeFixture, AFullRoomTakesNoOneAndRoomsOpenedAtOnceStaySeparate) {
    connect();
    // This join is answered later through joinRandomFailed, while the remote's join reports
    // failure at once through its return value.
    service.joinRandomRoom();
    EXPECT_FALSE(remote().joinRandomRoom()) << "no room was open yet";
    EXPECT_EQ(drain(), Lines{"joinRandomFailed 32760 No match found"});
    service.createRoom(2);
    // Both rooms are opened before anything is delivered. Neither side may land in the other's
    // room, and the event raised below must stay in the sender's room.
    remote().hostRoom();
    EXPECT_EQ(drain(), Lines{"joinedRoom"});
    EXPECT_EQ(service.currentRoom()->memberCount(), 1);
    EXPECT_EQ(remote().room()->memberCount(), 1);
    EXPECT_NE(service.currentRoom()->name, remote().room()->name);
    EXPECT_TRUE(service.isMasterClient());
    EXPECT_TRUE(remote().isMasterClient());
    service.raiseEvent(8, RealtimeList{"Host"});
    EXPECT_TRUE(remote().receivedEvents().empty());

    remote().leaveRoom();
    // Both sides leave their rooms first, so that the room of one created next is the only
    // candidate for the remote's join.
    service.disconnect();
    drain();
    connect();
    service.createRoom(1);
    drain();
    EXPECT_FALSE(remote().joinRandomRoom()) << "a room of one is full with its creator";
}

TEST_F(RealtimeFixture, RoomWritesMergeAndEveryMemberHearsTheChangedKeys) {
    hostWithRemoteGuest();
    service.setRoomProperties({{"serverFlag", 3}, {"gameTimer", 180.0f}});
    EXPECT_EQ(tableValue(service.currentRoom()->properties, "serverFlag", -1), 3)
        << "the writer sees its write at once";
    // Overwrites serverFlag before this device has drained its own write. The first callback must
    // still report 3 and the second 5, so each carries the values of its own write and not the
    // latest state.
    remote().setRoomProperties({{"clientFlag", 11}, {"serverFlag", 5}});
    service.setRoomProperties({{"storeTime", 12.5}});
    // Each line lists just the keys of that write, in key order, which is why gameTimer comes
    // before serverFlag although it was written second.
    EXPECT_EQ(drain(), (Lines{"roomPropertiesUpdated {gameTimer: 180f, serverFlag: 3}",
                              "roomPropertiesUpdated {clientFlag: 11, serverFlag: 5}",
                              "roomPropertiesUpdated {storeTime: 12.5}"}));

    const RealtimeTable expected{
        {"serverFlag", 5}, {"gameTimer", 180.0f}, {"clientFlag", 11}, {"storeTime", 12.5}};
    EXPECT_EQ(service.currentRoom()->properties, expected);
    EXPECT_EQ(remote().room()->properties, expected);
    using Update = ScriptedRemote::PropertyUpdate;
    // The number after each table is the actor who wrote it: 1 for this device, 2 for the remote.
    // The remote's log includes its own write.
    EXPECT_EQ(remote().roomPropertyUpdates(), (std::vector<Update>{
                                                  {{{"serverFlag", 3}, {"gameTimer", 180.0f}}, 1},
                                                  {{{"clientFlag", 11}, {"serverFlag", 5}}, 2},
                                                  {{{"storeTime", 12.5}}, 1},
                                              }));
}

TEST_F(RealtimeFixture, WritesOfOneKeyByBothMembersEndInTheServersOrder) {
    struct Case {
        const char* what;
        bool remoteFirst;
        int32_t expected;
    };
    // The later write wins on both sides. With the remote first, k goes 2 then 1 and ends at 1;
    // with this device first it goes 1 then 2 and ends at 2. The local copy must agree even though
    // the writer sees its own value early.
    for (const Case& c : {Case{"remote first", true, 1}, Case{"this device first", false, 2}}) {
        SCOPED_TRACE(c.what);
        hostWithRemoteGuest();
        if (c.remoteFirst) {
            remote().setRoomProperties({{"k", 2}});
            service.setRoomProperties({{"k", 1}});
        } else {
            service.setRoomProperties({{"k", 1}});
            remote().setRoomProperties({{"k", 2}});
        }
        drain();
        EXPECT_EQ(tableValue(remote().room()->properties, "k", 0), c.expected);
        EXPECT_EQ(tableValue(service.currentRoom()->properties, "k", 0), c.expected);
        // Brings both sides back to the start, since hostWithRemoteGuest connects again in the
        // next round and expects an exact callback sequence.
        remote().leaveRoom();
        service.disconnect();
        drain();
    }
}

TEST_F(RealtimeFixture, PlayerPropertiesMergeOutlastRoomsAndReachTheOtherMember) {
    // Set before there is a connection, and still carried into the room. The second write then
    // merges: Flag stays 3, Formation goes from 1 to 4 and AvatarUrl is added.
    service.setLocalPlayerProperties({{"Flag", 3}, {"Formation", 1}});
    hostWithRemoteGuest();
    service.setLocalPlayerProperties({{"Formation", 4}, {"AvatarUrl", "u"}});
    const RealtimeTable mine{{"Flag", 3}, {"Formation", 4}, {"AvatarUrl", "u"}};
    EXPECT_EQ(remote().room()->member(1)->properties, mine);
    EXPECT_EQ(service.currentRoom()->member(1)->properties, mine);

    remote().setPlayerProperties({{"Flag", 20}});
    remote().setNickname("Renamed");
    // The new name waits for the drain like any other answer, but the drain applies it without
    // giving the listener a line.
    EXPECT_EQ(service.currentRoom()->member(2)->nickname, "Remote");
    EXPECT_TRUE(drain().empty()) << "member changes have no callback";
    EXPECT_EQ(service.currentRoom()->member(2)->nickname, "Renamed");
    EXPECT_EQ(tableValue(service.currentRoom()->member(2)->properties, "Flag", -1), 20);

    remote().leaveRoom();
    service.disconnect();
    drain();
    joinRemoteHost();
    // This device is now actor 2 in another room after a disconnect, and its merged properties are
    // still the same.
    EXPECT_EQ(remote().room()->member(2)->properties, mine);
}
