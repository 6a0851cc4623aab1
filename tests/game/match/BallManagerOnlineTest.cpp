/*
 * Plays one device of an online match against a scripted remote and checks what the ball manager
 * sends, accepts and counts. Outgoing traffic is read from the remote's logs of events and room
 * properties. Incoming traffic is either raised by the remote and handled in the next frame, or
 * passed straight to eventReceived when one message has to be judged alone. The device whose turn
 * it is streams the ball, and the other one follows a thinned-out part of that stream. Results are
 * seen from the device's own side, so the same goal counts differently for server and client.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/match/BallFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using eng::Vec3;

namespace {

// Builds the content in the order the receiver expects: velocity, position, then the sender's
// round trip in milliseconds. The cast matters because a different number type there makes the
// message malformed.
RealtimeList ballMessage(Vec3 velocity, Vec3 position, int roundTrip) {
    return RealtimeList{velocity, position, int32_t{roundTrip}};
}

} // namespace

class BallManagerOnlineTest : public BallFixture {
  protected:
    // Reads the remote's log in order of arrival; clearLogs on the remote starts a new
    // measurement.
    std::vector<RealtimeList> ballMessagesToRemote() const {
        std::vector<RealtimeList> sent;
        for (const auto& event : realtime_->remote().receivedEvents()) {
            if (event.code == BallManager::fixBallCode && event.content) {
                sent.push_back(*event.content);
            }
        }
        return sent;
    }

    // The shot-at-goal counts this device wrote to the room, by key.
    std::vector<int> shotCountsWritten(const char* key) const {
        // Updates written by the remote itself are skipped, so the list holds only this device's
        // writes. A value that is not an int32 shows up as -1 instead of vanishing.
        std::vector<int> written;
        for (const auto& update : realtime_->remote().roomPropertyUpdates()) {
            if (update.writerActor != remote().actorNumber() && update.changed.count(key)) {
                written.push_back(tableValue<int32_t>(update.changed, key, -1));
            }
        }
        return written;
    }

    // The const helpers above need a const overload. Declaring it hides the inherited one, so the
    // using line brings the non-const version back.
    const ScriptedRemote& remote() const { return realtime_->remote(); }
    using BallFixture::remote;

    // Calls the trigger handler directly, so no ball has to travel. The assertion only leaves this
    // helper, and the calling test carries on to its own expectations.
    void enterGoal(const char* triggerTag) {
        auto* trigger = eng::GameObject::findWithTag(triggerTag);
        ASSERT_NE(trigger, nullptr) << triggerTag;
        manager_->onTriggerEnter(*trigger->getComponent<eng::Collider>());
    }
};

// One row per role. A goal adds exactly one point, so the opponent's share is 1 minus the
// player's: for the client, side 2's goal gives 0 and 1, and side 1's goal then evens it to 1 and
// 1.
struct GoalRouting {
    BallRole role;
    const char* name;
    // entering side 2's goal, then side 1's: who scored, by the goals each adds, and the line
    int playerGoalsIntoOpponentGoal;
    const char* intoOpponentGoal;
    const char* intoPlayerGoal;
};

class BallGoalRoutingTest : public BallManagerOnlineTest,
                            public ::testing::WithParamInterface<GoalRouting> {};

TEST_P(BallGoalRoutingTest, EachDeviceCreditsTheGoalFromItsOwnSide) {
    const GoalRouting& c = GetParam();
    start(c.role);
    enterGoal("opponentGoalTrigger");
    EXPECT_EQ(G::playerGoals, c.playerGoalsIntoOpponentGoal);
    EXPECT_EQ(G::opponentGoals, 1 - c.playerGoalsIntoOpponentGoal);
    EXPECT_EQ(eng::Log::count(c.intoOpponentGoal), 1u);

    G::goalHappened = false; // as if the celebration were over
    enterGoal("playerGoalTrigger");
    EXPECT_EQ(G::playerGoals, 1);
    EXPECT_EQ(G::opponentGoals, 1);
    EXPECT_EQ(eng::Log::count(c.intoPlayerGoal), 1u);

    // The flag and the log are both cleared so that what follows can only come from the untagged
    // trigger.
    G::goalHappened = false;
    eng::Log::clear();
    auto* otherTrigger = eng::GameObject::create("Zone", "Untagged");
    otherTrigger->addComponent<eng::SphereCollider>()->isTrigger = true;
    manager_->onTriggerEnter(*otherTrigger->getComponent<eng::Collider>());
    EXPECT_EQ(G::playerGoals + G::opponentGoals, 2) << "other triggers are ignored";
    EXPECT_FALSE(G::goalHappened);
    EXPECT_TRUE(eng::Log::lines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Roles, BallGoalRoutingTest,
    ::testing::Values(
        GoalRouting{BallRole::Offline, "Offline", 1, "opponent trigger: offline & player called",
                    "playerTrigger : offline & opponent called"},
        GoalRouting{BallRole::Server, "Server", 1, "opponent trigger: online & server -> player called",
                    "playerTrigger : online & server -> opponent called"},
        GoalRouting{BallRole::Client, "Client", 0, "opponent trigger: online & not server -> opponent called",
                    "playerTrigger : online & not server -> player called"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BallManagerOnlineTest, ServerCountsShotsAtGoalAndPublishesOnlyItsOwn) {
    start(Role::Server);
    ASSERT_TRUE(G::playersTurn);
    // This spot is about 6.9 from the right goal's trigger at (16.8, -0.75), inside the distance
    // that counts as a shot, which lies between 7.9 and 8.1.
    place({11, 3, -0.5f}); // side 1 attacks the right goal
    frames(1);
    EXPECT_EQ(G::playerShootToGate, 1);
    EXPECT_EQ(shotCountsWritten("serverShootToGate"), std::vector<int>{1});

    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(true)}); // the client's turn
    frames(1);
    ASSERT_TRUE(G::opponentsTurn);
    // A counted shot blocks further counting for five seconds, so the wait is needed before the
    // second shot can register.
    seconds(5);
    place({-11, 3, -0.5f});
    frames(1);
    EXPECT_EQ(G::opponentShootToGate, 1);
    // The second entry is again 1: the opponent's shot makes the server write its own unchanged
    // count once more, and never the client's key.
    EXPECT_EQ(shotCountsWritten("serverShootToGate"), (std::vector<int>{1, 1}));
    EXPECT_TRUE(shotCountsWritten("clientShootToGate").empty());
}

TEST_F(BallManagerOnlineTest, ClientCountsTheShotsOfItsTeamOnTheRightAndPublishesThem) {
    start(Role::Client);
    ASSERT_TRUE(G::opponentsTurn) << "the server moves first";
    place({11, 3, -0.5f}); // the server's team attacks the right goal
    frames(1);
    EXPECT_EQ(eng::Log::count("[LEFT] Shoot to goal happened!"), 1u);
    EXPECT_EQ(G::opponentShootToGate, 1);
    EXPECT_EQ(G::playerShootToGate, 0);

    // The turn flag is read from the receiver's side: false gives this device the turn, true gives
    // it to the opponent.
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(false)}); // the client's turn
    frames(1);
    ASSERT_TRUE(G::playersTurn);
    seconds(5);
    place({11, 3, -0.5f}); // near its own goal on its own turn: no shot
    frames(1);
    EXPECT_EQ(G::opponentShootToGate + G::playerShootToGate, 1);
    place({-11, 3, -0.5f}); // the client's team attacks the left goal
    frames(1);
    EXPECT_EQ(eng::Log::count("[RIGHT] Shoot to goal happened!"), 1u);
    EXPECT_EQ(G::playerShootToGate, 1);
    // The first write is 0 because the server's shot came first, when this device had none of its
    // own to report.
    EXPECT_EQ(shotCountsWritten("clientShootToGate"), (std::vector<int>{0, 1}));
    EXPECT_TRUE(shotCountsWritten("serverShootToGate").empty());
}

TEST_F(BallManagerOnlineTest, DeviceWithTheTurnStreamsTheBallEveryPhysicsStep) {
    realtime_->setPing(80);
    start(Role::Server);
    place({2, 3, -0.5f});
    frames(1);
    // Drops the messages sent while the ball was being set up, so the first one logged below
    // carries the velocity set next.
    remote().clearLogs();
    body_->setVelocity({4, -1, 0});
    frames(30);
    auto sent = ballMessagesToRemote();
    // Thirty frames make one second, and one second at a fixed step of 0.02 holds 50 steps.
    EXPECT_EQ(sent.size(), 50u) << "one a physics step";
    ASSERT_FALSE(sent.empty());
    ASSERT_TRUE((sent[0].hasShape<Vec3, Vec3, int32_t>()));
    EXPECT_EQ(sent[0].get<Vec3>(0, {}), (Vec3{4, -1, 0}));
    // The first message still has the starting position and full velocity, so the ball is sent
    // before the step moves or slows it.
    EXPECT_EQ(sent[0].get<Vec3>(1, {}), (Vec3{2, 3, -0.5f}));
    EXPECT_EQ(sent[0].get<int32_t>(2, 0), 80);
    const Vec3 lastVelocity = sent.back().get<Vec3>(0, {});
    EXPECT_LT(lastVelocity.x, 4) << "the velocity of each step, slowed by the drag";

    remote().clearLogs();
    G::goalHappened = true;
    frames(10);
    EXPECT_TRUE(ballMessagesToRemote().empty()) << "nothing while a goal is celebrated";
    // The flag must be down again, or the silence checked next could come from the goal instead of
    // the lost turn.
    G::goalHappened = false;

    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(true)});
    frames(1);
    remote().clearLogs();
    frames(10);
    EXPECT_TRUE(ballMessagesToRemote().empty()) << "the other device has the turn now";
}

// The counter goes up with each message and wraps at 11, and a message is applied when it reaches
// 2. That happens at messages 2, 13 and 24.
TEST_F(BallManagerOnlineTest, DeviceWithoutTheTurnAppliesOneMessageInEleven) {
    start(Role::Client);
    std::vector<int> applied;
    for (int i = 1; i <= 24; ++i) {
        // Each message names an x 0.25 away from the one before, so a match shows which message
        // moved the ball. The velocity is zero so that no lead shifts the position.
        const Vec3 sent{static_cast<float>(i) * 0.25f - 5, 5, -0.5f};
        remote().raiseEvent(BallManager::fixBallCode, ballMessage({}, sent, 0));
        frames(1);
        if (std::abs(ball_->transform().position().x - sent.x) < 1e-4f) {
            applied.push_back(i);
        }
        EXPECT_EQ(manager_->fixedCounter, i % 11) << "message " << i;
    }
    EXPECT_EQ(applied, (std::vector<int>{2, 13, 24}));
    EXPECT_TRUE(ballMessagesToRemote().empty()) << "it does not stream while the other side plays";
}

TEST_F(BallManagerOnlineTest, AppliedMessageLeadsThePositionByHalfOfBothRoundTrips) {
    // Odd values show where the rounding happens: 81 / 2 and 121 / 2 become 40 and 60, and half
    // their sum is the 0.05 s lead. Dividing only at the end would give 50.5 ms and x = 1.101
    // instead of 1.1.
    realtime_->setPing(81); // halves are whole milliseconds: 40 here and 60 from the sender
    start(Role::Client);
    // Starting from 1 makes the next message the one that is applied.
    manager_->fixedCounter = 1;
    manager_->eventReceived(BallManager::fixBallCode, ballMessage({2, -1, 0}, {1, 2, -0.5f}, 121), 2);
    EXPECT_NEAR(ball_->transform().position().x, 1 + 2 * 0.05f, 1e-5f);
    EXPECT_NEAR(ball_->transform().position().y, 2 - 0.05f, 1e-5f);
    EXPECT_EQ(body_->velocity(), (Vec3{2, -1, 0}));
    EXPECT_EQ(manager_->fixedCounter, 2);
}

TEST_F(BallManagerOnlineTest, MessagesThatCannotBeTrustedMoveNothing) {
    start(Role::Client);
    place({1, 1, -0.5f});
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // counted separates two kinds of refusal. A message of the wrong shape is dropped silently and
    // leaves the counter at 1. One of the right shape takes its place in the count, then is
    // refused with a log line because its values are unusable.
    struct Case {
        const char* what;
        std::optional<RealtimeList> content;
        bool counted;
    };
    const std::vector<Case> cases{
        {"no content", std::nullopt, false},
        {"no round-trip time", RealtimeList{Vec3{1, 0, 0}, Vec3{3, 3, -0.5f}}, false},
        {"a float round-trip time", RealtimeList{Vec3{1, 0, 0}, Vec3{3, 3, -0.5f}, 40.0f}, false},
        {"off the table", ballMessage({}, {40, 3, -0.5f}, 0), true},
        {"not a number", ballMessage({nan, 0, 0}, {3, 3, -0.5f}, 0), true},
        {"endless", ballMessage({}, {inf, 3, -0.5f}, 0), true},
        {"led off the table", ballMessage({1e6f, 0, 0}, {3, 3, -0.5f}, 500), true},
    };
    for (const auto& c : cases) {
        manager_->fixedCounter = 1;
        eng::Log::clear();
        manager_->eventReceived(BallManager::fixBallCode, c.content, 2);
        EXPECT_EQ(ball_->transform().position(), (Vec3{1, 1, -0.5f})) << c.what;
        EXPECT_EQ(body_->velocity(), Vec3{}) << c.what;
        EXPECT_EQ(manager_->fixedCounter, c.counted ? 2 : 1) << c.what;
        EXPECT_EQ(eng::Log::contains("Ball message ignored"), c.counted) << c.what;
    }
    // a boasted round-trip time is held to a second
    manager_->fixedCounter = 1;
    // The huge value is held to 1000 ms and halved to 500, and dividing by 2000 gives a lead of
    // 0.25 s. The ball lands at x = 3.25.
    manager_->eventReceived(BallManager::fixBallCode, ballMessage({1, 0, 0}, {3, 3, -0.5f}, 1 << 30), 2);
    EXPECT_NEAR(ball_->transform().position().x, 3 + 1 * 500 / 2000.0f, 1e-5f);
}

TEST_F(BallManagerOnlineTest, DeviceWithTheTurnKeepsItsBallAndItsCounter) {
    start(Role::Server);
    place({1, 1, -0.5f});
    for (int i = 0; i < 3; ++i) {
        manager_->eventReceived(BallManager::fixBallCode, ballMessage({3, 0, 0}, {-4, -4, -0.5f}, 0), 2);
    }
    EXPECT_EQ(manager_->fixedCounter, 0);
    EXPECT_EQ(ball_->transform().position(), (Vec3{1, 1, -0.5f}));
    // From 1 the next message would be applied on a device without the turn, so this is the case
    // where only the turn protects the ball.
    manager_->fixedCounter = 1;
    manager_->eventReceived(BallManager::fixBallCode, ballMessage({3, 0, 0}, {-4, -4, -0.5f}, 0), 2);
    EXPECT_EQ(ball_->transform().position(), (Vec3{1, 1, -0.5f})) << "never its own flick overwritten";
    EXPECT_EQ(manager_->fixedCounter, 1);
}
