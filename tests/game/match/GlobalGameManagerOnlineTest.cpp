/*
 * Drives an online match on this device against a simulated remote player, with both ends joined
 * through an in-process realtime service. Each test starts as server or client, lets the remote
 * side send events, change room properties or leave, and runs frames so that the game takes these
 * in. The server holds side 1, moves first and owns the clock; the client holds side 2 and works
 * its clock out from the room. Several tests empty the remote's logs first, so that later counts
 * cover only the messages they provoke.
 */
#include "engine/core/ServiceQueue.h"
#include "engine/render/Renderer.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/AutoplayBot.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/game/match/OnlineMatchFixture.h"

using eng::PlayerPrefs;
using G = GlobalGameManager;

namespace {

std::string textOf(const char* name) {
    // Nothing is checked for null here, so the named object must exist and carry a TextMesh.
    return eng::GameObject::find(name)->getComponent<eng::TextMesh>()->text;
}

} // namespace

class GlobalGameManagerOnlineTest : public OnlineMatchFixture {};

TEST_F(GlobalGameManagerOnlineTest, ServerMovesFirstWithTheRoomsTeamsAndPublishesTheClock) {
    // The service time is fixed before the match starts, because the server writes it into the
    // room as storeTime beside the remaining seconds. The client needs both values to follow the
    // clock.
    realtime_->setServerTime(12.5);
    auto& controller = startAsServer();
    EXPECT_TRUE(controller.isServer);
    EXPECT_EQ(G::round, 1);
    EXPECT_TRUE(controller.myShootTurn);
    // The two shot times differ on purpose, 8 for this device's team and 9 for the remote's, so
    // that swapped sides would show.
    EXPECT_FLOAT_EQ(controller.p1ShootTime, 8);
    EXPECT_FLOAT_EQ(controller.p2ShootTime, 9);
    EXPECT_FLOAT_EQ(G::gameTimer, 180);
    EXPECT_TRUE(eng::Log::contains("Game time for OnlineMode: 180"));
    EXPECT_EQ(G::player1Name, "Local");
    EXPECT_EQ(G::player2Name, "Bea");
    auto* pause = eng::GameObject::find("PauseBtn");
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->getComponent<eng::Renderer>()->enabled);
    EXPECT_FALSE(eng::GameObject::find("PauseBtn-Label")->getComponent<eng::Renderer>()->enabled)
        << "no bare label where the button was";
    EXPECT_NE(eng::GameObject::find("P1-newFormationButton"), nullptr) << "the server's own side";
    EXPECT_EQ(eng::GameObject::find("P2-newFormationButton"), nullptr);

    auto room = realtime_->currentRoom();
    ASSERT_TRUE(room);
    EXPECT_FLOAT_EQ(tableValue<float>(room->properties, "gameTimer", 0), 180);
    EXPECT_DOUBLE_EQ(tableValue<double>(room->properties, "storeTime", 0), 12.5);

    frames(1);
    // One message goes out in the first frame. Its value says whether the sender has the turn, so
    // true here means the server claims it.
    EXPECT_EQ(turnMessagesToRemote(), std::vector<bool>{true});
    EXPECT_TRUE(G::playersTurn);
}

TEST_F(GlobalGameManagerOnlineTest, TurnMessagesReconcileBothWaysAndEndAfterOneReply) {
    auto& controller = startAsServer();
    frames(1);
    // Removes the opening turn message, so the lists below start empty.
    remote().clearLogs();

    // the sender claims the turn while this device has it: this device gives way and says so
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(true)});
    frames(1);
    EXPECT_EQ(G::round, 2);
    EXPECT_FALSE(controller.myShootTurn);
    EXPECT_FALSE(G::playersTurn);
    EXPECT_EQ(turnMessagesToRemote(), std::vector<bool>{false});

    // the same claim reaching a device without the turn changes nothing and sends nothing
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(true)});
    frames(1);
    EXPECT_EQ(G::round, 2);
    // Staying silent when both sides already agree is what ends the exchange. If each message were
    // answered, the two devices would go on replying to each other.
    EXPECT_EQ(turnMessagesToRemote().size(), 1u);

    // the sender gives the turn up while this device does not have it: this device takes it
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(false)});
    frames(1);
    EXPECT_EQ(G::round, 1);
    EXPECT_TRUE(controller.myShootTurn);
    EXPECT_EQ(turnMessagesToRemote(), (std::vector<bool>{false, true}));

    // a malformed message is ignored
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(int32_t{1})});
    frames(1);
    // The message carried an integer where a boolean belongs. Reading it as true would have given
    // the turn away and set the round to 2.
    EXPECT_EQ(G::round, 1);
}

TEST_F(GlobalGameManagerOnlineTest, ClientFollowsTheServersClockAndShowsItsGoalsOnTheLeft) {
    realtime_->setServerTime(50);
    auto& controller = startAsClient();
    EXPECT_FALSE(controller.isServer);
    EXPECT_EQ(G::round, 2);
    EXPECT_FALSE(controller.myShootTurn);
    EXPECT_FLOAT_EQ(controller.p1ShootTime, 9); // the host's team
    EXPECT_FLOAT_EQ(controller.p2ShootTime, 8); // this device's team
    EXPECT_EQ(G::player1Name, "Host");
    EXPECT_EQ(G::player2Name, "Local");
    EXPECT_EQ(eng::GameObject::find("P1-newFormationButton"), nullptr);
    EXPECT_NE(eng::GameObject::find("P2-newFormationButton"), nullptr) << "the client's own side";
    frames(1);
    EXPECT_FALSE(G::playersTurn);
    EXPECT_TRUE(G::opponentsTurn);

    // The room says 100 s were left at service time 40. The service now stands at 50, so 10 s have
    // passed and 90 must be left; the small tolerance covers the frame that runs.
    remote().setRoomProperties({{"gameTimer", RealtimeValue(100.0f)}, {"storeTime", RealtimeValue(40.0)}});
    frames(1);
    EXPECT_NEAR(G::gameTimer, 90, 0.05);

    // playerGoals always counts this device's goals. The client plays on the right, so its 1
    // belongs in the right-hand text and the host's 3 in the left-hand one.
    G::playerGoals = 1;
    G::opponentGoals = 3;
    frames(1);
    EXPECT_EQ(textOf("PlayerGoalsText"), "3");
    EXPECT_EQ(textOf("OpponentGoalsText"), "1");
    EXPECT_EQ(textOf("PlayerOneName"), "Host");

    // the client drains side 1's bar while the other side has the turn
    EXPECT_LT(controller.p1TimeBarCurrentScale, 1);
    EXPECT_FLOAT_EQ(controller.p2TimeBarCurrentScale, 1);
}

TEST_F(GlobalGameManagerOnlineTest, ServerIgnoresClockWritesOfTheRoom) {
    startAsServer();
    frames(1);
    // Read the way a client does, these values would leave 20 s at most. The server is the source
    // of the clock, so its timer must stay near 180.
    remote().setRoomProperties({{"gameTimer", RealtimeValue(20.0f)}, {"storeTime", RealtimeValue(0.0)}});
    frames(1);
    EXPECT_GT(G::gameTimer, 179);
}

TEST_F(GlobalGameManagerOnlineTest, OtherPlayerLeavingEndsTheMatchOnTheNextFrames) {
    auto& controller = startAsServer();
    // One second of play, so that the departure meets a running match and not its first frame.
    frames(30);
    remote().leaveRoom();
    frames(3);
    EXPECT_TRUE(eng::Log::contains("other player disconnected"));
    EXPECT_TRUE(controller.opponentDisconnected);
    EXPECT_TRUE(controller._weDisconnected);
    EXPECT_TRUE(G::gameIsFinished);
    // The staying device closes its own connection as well, which is why _weDisconnected is set
    // beside opponentDisconnected.
    EXPECT_FALSE(realtime_->isConnected());
}

TEST_F(GlobalGameManagerOnlineTest, LostConnectionIsRecordedAndEndsTheMatch) {
    auto& controller = startAsClient();
    frames(30);
    realtime_->dropConnection(RealtimeDisconnectCause::ConnectionLost);
    frames(3);
    EXPECT_TRUE(controller._connectionLost);
    // The two flags tell a broken connection from one this device closed itself, and only the
    // first may be set here.
    EXPECT_FALSE(controller._weDisconnected);
    EXPECT_TRUE(G::gameIsFinished);
    EXPECT_EQ(eng::Log::count("Connection to the realtime service was lost"), 1u);
}

TEST_F(GlobalGameManagerOnlineTest, PostShootMessagesRunTheSameHandOverOnBothDevices) {
    auto& controller = startAsClient();
    frames(1);
    ASSERT_FALSE(controller.myShootTurn) << "the server's side moves first";

    // The tag is seen from the receiving device, where the units of the other player are called
    // "Player_2".
    remote().raiseEvent(G::postShoot_evCode, RealtimeList{RealtimeValue(std::string("Player_2"))});
    frames(1);
    EXPECT_TRUE(eng::Log::contains("received post shoot event by : Player_2"));
    EXPECT_TRUE(G::shootHappened);
    // The hand-over comes 4.5 s after the flick, so 5.1 s is past it. By then shootHappened is
    // cleared again, which the refused messages below rely on.
    seconds(5.1);
    EXPECT_EQ(G::round, 1) << "the side that did not flick, this device's, has the turn";
    EXPECT_TRUE(controller.myShootTurn);

    // a message naming anything but the sender's own flick is refused
    for (const RealtimeList& bad : {RealtimeList{RealtimeValue(std::string("Player"))}, RealtimeList{}}) {
        // Both refusals write the same text, so without clearing the log the second pass could
        // succeed on the line of the first.
        eng::Log::clear();
        remote().raiseEvent(G::postShoot_evCode, bad);
        frames(1);
        EXPECT_TRUE(eng::Log::contains("Post shoot message naming"));
        EXPECT_FALSE(G::shootHappened);
    }
}

TEST_F(GlobalGameManagerOnlineTest, SendingAPostShootMessageNamesTheFlick) {
    auto& controller = startAsServer();
    frames(1);
    remote().clearLogs();
    controller.sendPostShootEvent("Player_2");
    EXPECT_TRUE(eng::Log::contains("sending post shoot event by : Player_2"));
    // No frame runs in between: the message has to leave within the call. The size is asserted
    // first because the next lines read element 0.
    ASSERT_EQ(remote().receivedEvents().size(), 1u);
    EXPECT_EQ(remote().receivedEvents()[0].code, G::postShoot_evCode);
    EXPECT_EQ(remote().receivedEvents()[0].content->get<std::string>(0, ""), "Player_2");
}

// The bot plays this device's units; a guest's stand on the right and attack the goal at -x.
TEST_F(GlobalGameManagerOnlineTest, TheBotOfTheHostAttacksTheGoalOnTheRight) {
    startAsServer();
    EXPECT_GT(AutoplayBot::goalToAttack().x, 0);
}

// The sign has to follow the role in which the match was started; with a fixed side the guest's
// bot would shoot at its own goal.
TEST_F(GlobalGameManagerOnlineTest, TheBotOfTheGuestAttacksTheGoalOnTheLeft) {
    startAsClient();
    EXPECT_LT(AutoplayBot::goalToAttack().x, 0);
}
