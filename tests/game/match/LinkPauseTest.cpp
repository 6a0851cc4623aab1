// A broken link stops the match on both screens with the seconds left to come back; the match goes
// on from the staying device's state, or ends as today when the seat is given up.
#include "engine/render/Renderer.h"
#include "game/online/MatchSnapshot.h"
#include "game/online/OpenMatch.h"
#include "tests/game/match/OnlineMatchFixture.h"

using G = GlobalGameManager;
using matchprotocol::Event;
using matchprotocol::MatchSnapshot;

namespace {

// The plane exists for the whole match and is switched on and off, so its active state tells
// whether the game is waiting.
bool waiting(const GlobalGameManager& controller) {
    return controller.waitingPlane->activeSelf();
}

std::string waitingText(const GlobalGameManager& controller) {
    return controller.waitingText->getComponent<eng::TextMesh>()->text;
}

} // namespace

class LinkPauseTest : public OnlineMatchFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first so that it cannot undo the version given to the remote
        // device. Each test starts its match after this.
        OnlineMatchFixture::SetUp();
        remoteProtocol = matchprotocol::kVersion;
    }
};

TEST_F(LinkPauseTest, TheMatchStandsStillWhileTheOtherIsAwayAndGoesOnFromHereWhenItAsks) {
    auto& controller = startAsServer();
    frames(30);
    ASSERT_NE(controller.waitingPlane, nullptr);
    ASSERT_FALSE(waiting(controller));
    // The number is how many seconds the seat is kept. The text counts it down, from 30 to 28
    // after two seconds, while the match clock must not move at all.
    remote().loseLink(30);
    frames(1);
    EXPECT_TRUE(waiting(controller));
    EXPECT_EQ(waitingText(controller), "Waiting for the other player... 30");
    const float clock = G::gameTimer;
    seconds(2);
    EXPECT_FLOAT_EQ(G::gameTimer, clock) << "the match clock stands still";
    EXPECT_EQ(waitingText(controller), "Waiting for the other player... 28");

    remote().takeSeatBack();
    frames(2);
    EXPECT_TRUE(waiting(controller)) << "it waits until the returning device is ready";
    // From here the remote's log holds only what its resume request brings about, so exactly one
    // snapshot may be found.
    remote().clearLogs();
    remote().raiseEvent(matchprotocol::code(Event::ResumeRequest));
    frames(2);
    auto resumes = eventsToRemote(Event::Snapshot);
    ASSERT_EQ(resumes.size(), 1u);
    auto s = matchprotocol::decodeSnapshot(resumes[0].content);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, MatchSnapshot::Kind::Resume);
    // The interrupted turn is not passed on: the side that had it when the link broke begins it
    // afresh, with the clock value kept from that moment.
    EXPECT_EQ(s->nextTurnSide, 1) << "this device had the turn; it starts again";
    EXPECT_NEAR(s->clock, clock, 0.01);
    EXPECT_FALSE(waiting(controller));
    EXPECT_TRUE(controller.myShootTurn);
    seconds(1);
    EXPECT_LT(G::gameTimer, clock - 0.5f) << "the clock runs again";
}

TEST_F(LinkPauseTest, WhenTheSeatIsGivenUpTheMatchEndsAsWhenThePlayerLeft) {
    auto& controller = startAsServer();
    frames(30);
    remote().loseLink(30);
    seconds(1);
    // Giving up the seat during the wait has to take the same path as leaving the room, and it
    // must also take the waiting plane away.
    remote().giveUpSeat();
    frames(5);
    EXPECT_TRUE(eng::Log::contains("other player disconnected"));
    EXPECT_TRUE(controller.opponentDisconnected);
    EXPECT_TRUE(G::gameIsFinished) << "no screen stuck on waiting";
    EXPECT_FALSE(waiting(controller));
}

TEST_F(LinkPauseTest, ThisDevicesOwnBrokenLinkWaitsAndTakesTheStayingDevicesMatch) {
    auto& controller = startAsClient();
    frames(30);
    // The callbacks are called directly, as the service would when the link of this device breaks
    // and returns. The 12 is the number of seconds that the text begins with.
    controller.connectionInterrupted(12);
    frames(1);
    EXPECT_EQ(waitingText(controller), "Waiting for the other player... 12");
    remote().clearLogs();
    controller.connectionResumed();
    frames(1);
    // The returning device does not trust its own state. It asks once and keeps waiting until a
    // snapshot arrives.
    EXPECT_EQ(eventsToRemote(Event::ResumeRequest).size(), 1u);
    EXPECT_TRUE(waiting(controller));

    MatchSnapshot s = snapshotOfScene(false);
    s.kind = MatchSnapshot::Kind::Resume;
    s.nextTurnSide = 2;
    s.side1Goals = 1;
    s.side2Goals = 1;
    // Lists the scoring sides in order and must agree with the two goal counts. This device is
    // side 2, so the leading 2 becomes the log entry "Player" and the 1 after it an entry for the
    // other side.
    s.goalSides = "21";
    s.clock = 77;
    sendFromRemote(s);
    frames(2);
    EXPECT_FALSE(waiting(controller));
    EXPECT_EQ(G::playerGoals, 1);
    EXPECT_EQ(G::opponentGoals, 1);
    ASSERT_EQ(G::goalLog.size(), 2u);
    EXPECT_EQ(G::goalLog[0].by, "Player");
    // The tolerance leaves room for the clock running on during the frames after the snapshot was
    // taken over.
    EXPECT_NEAR(G::gameTimer, 77, 0.2);
    EXPECT_TRUE(controller.myShootTurn);
}

TEST_F(LinkPauseTest, AGameStartedAgainCountsOnFromWhatItsSideHadPublished) {
    remote().setNickname("Host");
    remote().setPlayerProperties(remoteProperties());
    remote().hostRoom();
    realtime_->joinRandomRoom();
    eng::ServiceQueue::drain();
    // This device joined as the client, so only the client counts are its own. The server's 9
    // shots are there to show that the wrong side is not picked up.
    remote().setRoomProperties({{"clientPassCount", RealtimeValue(int32_t{4})},
                                {"clientShootCount", RealtimeValue(int32_t{6})},
                                {"clientShootToGate", RealtimeValue(int32_t{2})},
                                {"serverShootCount", RealtimeValue(int32_t{9})}});
    eng::ServiceQueue::drain();
    // Has to be set before load(), because the match restores its counters and chooses the waiting
    // text while it starts.
    OpenMatch::setReturning(true);
    auto& controller = load();
    EXPECT_EQ(G::playerPasses, 4);
    EXPECT_EQ(G::playerShoots, 6);
    EXPECT_EQ(G::playerShootToGate, 2);
    frames(2);
    EXPECT_TRUE(waiting(controller));
    EXPECT_EQ(waitingText(controller), "Returning to your match...") << "not waiting for the other";
}
