// Both devices of an online match end every turn in one state: the one that had the turn sends a
// snapshot, the other blends to it and takes its score, goals, clock and turn.
#include "game/match/MatchSync.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/online/MatchSnapshot.h"
#include "game/pitch/playerController.h"
#include "tests/game/match/OnlineMatchFixture.h"

#include <cmath>

using G = GlobalGameManager;
using matchprotocol::Event;
using matchprotocol::MatchSnapshot;

namespace {

eng::Vec3 positionOf(const char* name) {
    return eng::GameObject::find(name)->transform().position();
}

// Compares x and y and leaves z out, so two points at different depths still match. The distance
// has to stay under 0.001: (3, 2) and (3.0005, 2) match, (3, 2) and (3.002, 2) do not.
bool near(eng::Vec3 a, eng::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y) < 1e-3f;
}

} // namespace

class MatchSyncTest : public OnlineMatchFixture {
  protected:
    void SetUp() override {
        OnlineMatchFixture::SetUp();
        // The fixture starts at 1, for which remoteProperties() leaves the protocol entry out. A
        // test that wants another value must set it before startAsServer() or startAsClient(),
        // because those hand the properties over before the scene loads.
        remoteProtocol = matchprotocol::kVersion;
    }

    // Plays the other device's flick and then 5.5 s, long enough for this device to pass the turn
    // on its own clock if it were allowed to. One test expects that to happen and another expects
    // it not to.
    void flickEndsOnRemote() {
        remote().raiseEvent(G::postShoot_evCode, RealtimeList{RealtimeValue(std::string("Player_2"))});
        seconds(5.5);
    }
};

TEST_F(MatchSyncTest, TheDeviceWithTheTurnSendsTheMatchAsItLeftItBeforeTheTurnMessage) {
    auto& controller = startAsServer();
    frames(1);
    // Drops what the start of the match sent, so the first snapshot and the first turn message
    // found below come from this flick.
    remote().clearLogs();
    controller.managePostShoot("Player");
    seconds(5.5);
    ASSERT_FALSE(controller.myShootTurn);
    const auto& events = remote().receivedEvents();
    ASSERT_GE(events.size(), 2u);
    auto snapshotAt = std::find_if(events.begin(), events.end(), [](const auto& e) {
        return e.code == matchprotocol::code(Event::Snapshot);
    });
    auto turnAt = std::find_if(events.begin(), events.end(),
                               [](const auto& e) { return e.code == G::turnChange_evCode; });
    ASSERT_NE(snapshotAt, events.end());
    EXPECT_LT(snapshotAt, turnAt) << "the snapshot is there before the turn message";
    auto s = matchprotocol::decodeSnapshot(snapshotAt->content);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kind, MatchSnapshot::Kind::TurnEnd);
    // The server plays side 1 and has just had its turn, so side 2 is next.
    EXPECT_EQ(s->nextTurnSide, 2);
    EXPECT_EQ(s->side1Goals, 0);
    EXPECT_TRUE(near(s->ball.position, eng::GameObject::findWithTag("ball")->transform().position()));
    // The arrays count from 0 and the unit names from 1: side1[2] is PlayerUnit-3, side2[0] is
    // Player2Unit-1.
    EXPECT_TRUE(near(s->side1[2].position, positionOf("PlayerUnit-3"))) << "side 1 is the server's own team";
    EXPECT_TRUE(near(s->side2[0].position, positionOf("Player2Unit-1")));
    // The clock ran on between the sending and this check, hence the tolerance of a second.
    EXPECT_NEAR(s->clock, G::gameTimer, 1) << "sent within the last second";
}

TEST_F(MatchSyncTest, TheOtherDeviceWaitsBlendsToTheSnapshotAndTakesItsScoreAndTurn) {
    auto& controller = startAsClient();
    frames(1);
    ASSERT_FALSE(controller.myShootTurn);
    flickEndsOnRemote();
    EXPECT_FALSE(controller.myShootTurn) << "the turn passes when the device that had it says so";

    // Starting from the scene as it stands keeps the correction to the two pieces moved below, the
    // ball and one unit.
    MatchSnapshot s = snapshotOfScene(false);
    s.nextTurnSide = 2;
    s.side1Goals = 1;
    // One digit per goal, naming the side that scored it: "1" is a single goal of side 1. It has
    // to agree with the goal counts.
    s.goalSides = "1";
    s.clock = 150;
    s.ball.position = {3, 2, -0.5f};
    s.side2[4].position = {8, -3, -0.5f}; // this device's own fifth unit
    remote().clearLogs();
    sendFromRemote(s);
    // Score, goal log and turn are taken within this one frame, while the positions need
    // kBlendFrames more. The checks before and after the longer wait tell the two apart.
    frames(1);
    EXPECT_EQ(G::opponentGoals, 1) << "side 1 is the other device's";
    EXPECT_EQ(G::playerGoals, 0);
    ASSERT_EQ(G::goalLog.size(), 1u);
    EXPECT_EQ(G::goalLog[0].by, "Opponent");
    EXPECT_TRUE(controller.myShootTurn);
    EXPECT_EQ(turnMessagesToRemote(), std::vector<bool>{true});
    EXPECT_FALSE(playerController::canShoot) << "no flick while the pieces glide";
    EXPECT_FALSE(near(positionOf("PlayerUnit-5"), {8, -3, -0.5f})) << "no jump: it glides";
    frames(MatchSync::kBlendFrames + 1);
    EXPECT_TRUE(near(positionOf("PlayerUnit-5"), {8, -3, -0.5f}));
    EXPECT_TRUE(near(eng::GameObject::findWithTag("ball")->transform().position(), {3, 2, -0.5f}));
    EXPECT_TRUE(playerController::canShoot);
    EXPECT_NEAR(G::gameTimer, 150, 1);
    EXPECT_GT(MatchSync::figures.largestCorrection, 3);
}

TEST_F(MatchSyncTest, AGoalOnlyTheDeviceWithoutTheTurnSawIsTakenBack) {
    auto& controller = startAsClient();
    frames(1);
    remote().raiseEvent(G::postShoot_evCode, RealtimeList{RealtimeValue(std::string("Player_2"))});
    frames(10);
    // Called directly, so no goal is reported by the other device. The snapshot below leaves its
    // goal fields at their defaults and so says 0:0, which has to win over the 1:0 held here.
    controller.managePostGoal("Player"); // this device alone saw the ball go in
    frames(2);
    EXPECT_EQ(G::playerGoals, 1);
    MatchSnapshot s = snapshotOfScene(false);
    s.nextTurnSide = 2;
    sendFromRemote(s); // arrives while the goal sequence still runs
    // Long enough for the goal sequence to run out; the goal flag must be down again at the end as
    // well as the score.
    seconds(8);
    EXPECT_EQ(G::playerGoals, 0);
    EXPECT_EQ(G::opponentGoals, 0);
    EXPECT_TRUE(G::goalLog.empty());
    EXPECT_TRUE(controller.myShootTurn);
    EXPECT_FALSE(G::goalHappened);
}

TEST_F(MatchSyncTest, AtTheFinalWhistleTheDeviceWithoutTheTurnTakesTheFinalScore) {
    auto& controller = startAsClient();
    frames(1);
    // The clock runs out after half a second, so the 2 s below include about 1.5 s of waiting for
    // the other device.
    G::gameTimer = 0.5f;
    seconds(2);
    EXPECT_FALSE(G::gameIsFinished) << "it waits for the final score";
    MatchSnapshot s = snapshotOfScene(false);
    s.kind = MatchSnapshot::Kind::MatchEnd;
    s.side2Goals = 2;
    // Two goals of side 2, which is this device's side as the client: they become playerGoals and
    // two log entries.
    s.goalSides = "22";
    sendFromRemote(s);
    frames(2);
    EXPECT_TRUE(G::gameIsFinished);
    EXPECT_EQ(G::playerGoals, 2);
    EXPECT_EQ(G::goalLog.size(), 2u);
    EXPECT_TRUE(eng::Log::contains("GAME IS FINISHED."));
    (void)controller;
}

TEST_F(MatchSyncTest, WithoutAFinalScoreTheMatchStillEnds) {
    startAsClient();
    frames(1);
    G::gameTimer = 0.5f;
    // Half a second of play leaves about 6.5 s for the wait to give up. With the test above, the
    // limit lies between 1.5 s and 6.5 s.
    seconds(7);
    EXPECT_TRUE(G::gameIsFinished);
    EXPECT_TRUE(eng::Log::contains("No final score from the other device"));
}

TEST_F(MatchSyncTest, MeasuredOnlyTheSnapshotChangesNothing) {
    // Has to be written before the match loads.
    eng::PlayerPrefs::setInt(prefkeys::OnlineSnapshots, 0);
    auto& controller = startAsClient();
    frames(1);
    flickEndsOnRemote();
    EXPECT_TRUE(controller.myShootTurn) << "as before snapshots: the turn passes on this device's own clock";
    MatchSnapshot s = snapshotOfScene(false);
    s.side1Goals = 1;
    s.goalSides = "1";
    s.ball.position = {3, 2, -0.5f};
    sendFromRemote(s);
    frames(MatchSync::kBlendFrames + 2);
    EXPECT_EQ(G::opponentGoals, 0);
    EXPECT_FALSE(near(eng::GameObject::findWithTag("ball")->transform().position(), {3, 2, -0.5f}));
    EXPECT_EQ(MatchSync::figures.snapshots, 1);
    // The snapshot differs in both score and ball, yet counts as one disagreement.
    EXPECT_EQ(MatchSync::figures.disagreements, 1);
}

TEST_F(MatchSyncTest, AnOlderOtherDeviceGetsNoSnapshots) {
    remoteProtocol = 1;
    auto& controller = startAsServer();
    frames(1);
    controller.managePostShoot("Player");
    seconds(5.5);
    EXPECT_TRUE(eventsToRemote(Event::Snapshot).empty());
    // The flag in a turn message tells whether its sender now has the turn: false from the server
    // that gave it away here, true from the client that took it in the test further up.
    EXPECT_EQ(turnMessagesToRemote().back(), false);
}
