/*
 * Checks the ball manager offline: drag, table depth, border pushes, contacts, spin, shot counting
 * and goals. Most tests start a match, place the ball, then either call a handler directly or run
 * frames and read the manager's public fields, the static match counters and the log. Several
 * effects are timed, so the waits sit just before and just after each limit. The last hit tag and
 * the shot position are static and outlive a scene, so tests depend on loading to reset them.
 */
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/MasterVoicePlayer.h"
#include "tests/game/match/BallFixture.h"

#include <cmath>
#include <string>
#include <vector>

using eng::Vec3;

namespace {

float turnAboutZ(const eng::Transform& t) {
    return t.localEulerAngles().z;
}

} // namespace

class BallManagerTest : public BallFixture {
  protected:
    // The ball touching an object with this tag, as the physics reports it.
    void touch(const std::string& tag) {
        auto* other = eng::GameObject::create("Other", tag);
        eng::Collision collision;
        collision.gameObject = other;
        manager_->onCollisionEnter(collision);
        eng::GameObject::destroy(other);
    }
};

TEST_F(BallManagerTest, CreationResetsTheSharedStateAndFindsTheMatchObjects) {
    // Leftover values are planted first; the fields are static, so without a reset at load they
    // would carry over into the next match.
    BallManager::lastHittedUnitTag = "Opponent";
    BallManager::ballShootPosition = {7, 7, 7};
    load();
    auto* manager = eng::GameObject::findWithTag("ball")->getComponent<BallManager>();
    EXPECT_EQ(BallManager::lastHittedUnitTag, "");
    EXPECT_EQ(BallManager::ballShootPosition, (Vec3{0, -0.81f, -0.7f}));
    EXPECT_EQ(manager->gameController, eng::GameObject::findWithTag("GameController"));
    ASSERT_NE(manager->playerGate, nullptr);
    ASSERT_NE(manager->opponentGate, nullptr);
    EXPECT_LT(manager->playerGate->transform().position().x, 0);
    EXPECT_GT(manager->opponentGate->transform().position().x, 0);
    EXPECT_EQ(manager->mvp, eng::GameObject::findWithTag("MasterVoicePlayer"));
    EXPECT_TRUE(manager->canCheck);
    EXPECT_FALSE(manager->isShootPosCooldown);
}

TEST_F(BallManagerTest, SlowBallGetsHighDragFastBallLowDrag) {
    start(Role::Offline);
    struct Case {
        Vec3 velocity;
        float drag;
    };
    // Exactly 0.5 already counts as fast. The row (0.3, -0.4) has length 0.5 although both parts
    // are smaller, so the choice has to rest on the speed and not on one axis.
    for (const auto& c : std::vector<Case>{{{0.49f, 0, 0}, 2},
                                           {{0.5f, 0, 0}, 0.6f},
                                           {{0, 0, 0}, 2},
                                           {{0.3f, -0.4f, 0}, 0.6f},
                                           {{-6, 2, 0}, 0.6f}}) {
        body_->setVelocity(c.velocity);
        manager_->manageBallFriction();
        EXPECT_FLOAT_EQ(manager_->ballSpeed, c.velocity.length());
        EXPECT_FLOAT_EQ(body_->drag, c.drag) << "speed " << c.velocity.length();
    }
    // every frame, from the speed the physics left
    place({4, 4, -0.5f});
    // A drag that matches neither value shows that the frame itself chose the new one.
    body_->drag = 0;
    body_->setVelocity({5, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(body_->drag, 0.6f);
}

TEST_F(BallManagerTest, BallIsKeptAtTableDepthEveryFrame) {
    load();
    auto* ball = eng::GameObject::findWithTag("ball");
    // Loading alone leaves the spawn depth, and the first frame pulls the ball to -0.5. After
    // start, which runs one frame, the ball is already at that depth.
    EXPECT_FLOAT_EQ(ball->transform().position().z, -0.7f) << "the kick-off spot";
    frames(1);
    EXPECT_EQ(ball->transform().position(), (Vec3{0, -0.81f, -0.5f}));
    ball->transform().setPosition({3, 4, -2});
    frames(1);
    EXPECT_EQ(ball->transform().position(), (Vec3{3, 4, -0.5f}));
}

TEST_F(BallManagerTest, BordersPushTheBallBackWithOneUnitOfForceEach) {
    // A ball on its own, without the boards, so only the pushes move it.
    auto* ball = eng::GameObject::create("Ball", "ball");
    auto* body = ball->addComponent<eng::Rigidbody>();
    body->mass = 0.5f;
    ball->addComponent<eng::SphereCollider>()->radius = 0.4f;
    auto* manager = ball->addComponent<BallManager>();
    const float step = 0.02f;

    struct Case {
        Vec3 at;
        Vec3 push;
    };
    // At the end lines the ball is pushed back only beside the goal mouth: y = 0 and 2.6 are left
    // alone, while 3 and -4.3 are pushed. Corners get both pushes at once, and (15.6, 8.3) lies
    // just inside both lines.
    const std::vector<Case> cases{
        {{16, 3, -0.5f}, {-1, 0, 0}},    {{16, 0, -0.5f}, {0, 0, 0}},    {{0, -9.7f, -0.5f}, {0, 1, 0}},
        {{16, 9, -0.5f}, {-1, -1, 0}},   {{0, 8.4f, -0.5f}, {0, -1, 0}}, {{-16, -4.3f, -0.5f}, {1, 0, 0}},
        {{-16, 2.6f, -0.5f}, {0, 0, 0}}, {{-16, -9.7f, -3}, {1, 1, 0}},  {{15.6f, 8.3f, -0.5f}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ball->transform().setPosition(c.at);
        // Velocity and drag start at zero so that the speed after the step comes from the push
        // alone.
        body->setVelocity({});
        body->drag = 0;
        manager->lateUpdate();
        EXPECT_FLOAT_EQ(ball->transform().position().z, -0.5f);
        // lateUpdate only queues the force; the physics step turns it into velocity.
        engine_->physics()->step(step);
        // Force is mass times velocity gained over the step. One unit on 0.5 mass for 0.02 s gives
        // 0.04, and 0.04 * 25 is 1 again.
        Vec3 gained = body->velocity() * (body->mass / step); // the force that acted
        EXPECT_NEAR(gained.x, c.push.x, 1e-4f) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(gained.y, c.push.y, 1e-4f) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(BallManagerTest, ContactsActByTheTagOfWhatTheBallTouches) {
    struct Case {
        const char* tag;
        bool unit;
    };
    for (const auto& c : std::vector<Case>{{"Player", true},
                                           {"Player_2", true},
                                           {"Opponent", true},
                                           {"Border", false},
                                           {"Untagged", false},
                                           {"ball", false}}) {
        // A new match for each row clears the tag, the spin and the cooldown, which the row before
        // may have set.
        start(Role::Offline);
        auto* audio = ball_->getComponent<eng::AudioSource>();
        eng::Log::clear();
        touch(c.tag);
        EXPECT_EQ(BallManager::lastHittedUnitTag, c.unit ? c.tag : "") << c.tag;
        EXPECT_EQ(eng::Log::count("Ball's lastHittedUnit: "), c.unit ? 1u : 0u) << c.tag;
        EXPECT_EQ(eng::Log::contains(std::string("Ball's lastHittedUnit: ") + c.tag), c.unit);
        EXPECT_EQ(manager_->frFlag, c.unit) << "a unit starts a spin";
        EXPECT_EQ(manager_->isShootPosCooldown, c.unit) << "a unit records the shot position";
        EXPECT_FALSE(audio->isPlaying()) << c.tag;
    }
}

TEST_F(BallManagerTest, PostRingsAndTellsTheCommentatorWithoutTouchingTheUnitRecord) {
    start(Role::Offline);
    auto* audio = ball_->getComponent<eng::AudioSource>();
    // Checked beforehand so that the false value further down can only come from the post being
    // hit.
    ASSERT_TRUE(MasterVoicePlayer::canPlayClip);
    touch("gatePost");
    ASSERT_NE(audio->clip, nullptr);
    EXPECT_EQ(audio->clip->name(), "post_hit");
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_FALSE(MasterVoicePlayer::canPlayClip) << "the commentator took the line";
    EXPECT_EQ(BallManager::lastHittedUnitTag, "");
    EXPECT_FALSE(manager_->frFlag);
    EXPECT_FALSE(manager_->isShootPosCooldown);
}

TEST_F(BallManagerTest, UnitRollingIntoTheBallIsRecordedThroughThePhysics) {
    start(Role::Offline);
    place({0, 5, -0.5f});
    auto* unit = eng::GameObject::create("Striker", "Opponent");
    // The gap is 3 and the radii add up to 1.2, so at speed 8 the unit arrives after about a
    // quarter of a second, well within the half second run below.
    unit->transform().setPosition({-3, 5, -0.5f});
    auto* body = unit->addComponent<eng::Rigidbody>();
    body->setVelocity({8, 0, 0});
    unit->addComponent<eng::SphereCollider>()->radius = 0.8f;
    seconds(0.5);
    EXPECT_EQ(BallManager::lastHittedUnitTag, "Opponent");
    EXPECT_NEAR(BallManager::ballShootPosition.x, 0, 0.3f) << "where the ball stood when it was hit";
    EXPECT_NEAR(BallManager::ballShootPosition.y, 5, 0.01f);
    EXPECT_GT(body_->velocity().x, 1) << "the ball was knocked on";
}

// The touches fall at 0, 1, 2.9 and 3.1 seconds. Those inside the three seconds update the last
// hit tag but neither move the recorded position nor prolong the cooldown, so the fourth one
// records anew.
TEST_F(BallManagerTest, ShotPositionKeepsTheFirstTouchOfAChainForThreeSeconds) {
    start(Role::Offline);
    place({2, 3, -0.5f});
    frames(1);
    touch("Player");
    EXPECT_TRUE(eng::Log::contains("ballShootPosition: (2, 3, -0.5)"));
    place({5, 4, -0.5f});
    seconds(1);
    touch("Opponent");
    EXPECT_EQ(BallManager::ballShootPosition, (Vec3{2, 3, -0.5f}));
    EXPECT_EQ(BallManager::lastHittedUnitTag, "Opponent");
    seconds(1.9); // 2.9 s after the first touch
    touch("Player");
    EXPECT_EQ(BallManager::ballShootPosition, (Vec3{2, 3, -0.5f}));
    seconds(0.2);
    EXPECT_FALSE(manager_->isShootPosCooldown);
    touch("Player_2");
    EXPECT_EQ(BallManager::ballShootPosition, (Vec3{5, 4, -0.5f}));
    EXPECT_EQ(eng::Log::count("ballShootPosition: "), 2u);
}

TEST_F(BallManagerTest, SpinTurnsTheDrawnBallForAboutThreeSecondsOneAtATime) {
    start(Role::Offline);
    // The spin needs a separate transform. Turning the body would interfere with the rotation that
    // the physics owns.
    ASSERT_NE(manager_->model, &ball_->transform()) << "the scene gives the ball a model to turn";
    const float bodyTurn = turnAboutZ(ball_->transform());
    touch("Player");
    ASSERT_TRUE(manager_->frFlag);
    // 12 degrees less the part of the slow-down that one frame takes off
    EXPECT_NEAR(turnAboutZ(*manager_->model), 12 - 12 * 0.33f / 30, 0.01f);
    float before = turnAboutZ(*manager_->model);
    frames(1);
    // Angles wrap at 360, so a step from 355 to 7 would read as -348. Adding 360 before the
    // remainder gives 12.
    float firstStep = std::fmod(turnAboutZ(*manager_->model) - before + 360, 360);
    EXPECT_NEAR(firstStep, 12 - 2 * 12 * 0.33f / 30, 0.01f);
    touch("Opponent"); // a running spin is not restarted
    seconds(1.5);
    before = turnAboutZ(*manager_->model);
    frames(1);
    float midway = std::fmod(turnAboutZ(*manager_->model) - before + 360, 360);
    // This is the 48th turn: one at the touch, one frame, 45 frames of waiting and this one. After
    // 1.6 s the speed is 12 * 0.472, about 5.66 degrees. It reaches zero near 3.03 s, between the
    // last two waits.
    EXPECT_NEAR(midway, 12 * (1 - 0.33f * 48 / 30), 0.05f) << "it slows down linearly";
    seconds(1.4);
    EXPECT_TRUE(manager_->frFlag);
    seconds(0.2);
    EXPECT_FALSE(manager_->frFlag);
    EXPECT_FLOAT_EQ(turnAboutZ(ball_->transform()), bodyTurn) << "the body's own rotation is the physics'";
}

TEST_F(BallManagerTest, GoalStopsARunningSpin) {
    start(Role::Offline);
    touch("Player_2");
    frames(5);
    G::goalHappened = true;
    // Read after the goal is set but before the next frame, so even one more turn would show.
    const float before = turnAboutZ(*manager_->model);
    frames(1);
    EXPECT_FALSE(manager_->frFlag);
    frames(3);
    EXPECT_FLOAT_EQ(turnAboutZ(*manager_->model), before);
}

// A shot needs the ball near the goal that the side to move is attacking. Counting clears
// canCheck, so that flag stays true exactly in the rows without a line.
TEST_F(BallManagerTest, ShotAtGoalCountsForTheSideWhoseTurnItIs) {
    struct Case {
        bool sideOneTurn;
        Vec3 at;
        int player, opponent;
        const char* line;
    };
    // the goal triggers stand 16.8 from the middle, on the line y = -0.75
    const std::vector<Case> cases{
        {true, {11, 3, -0.5f}, 1, 0, "[LEFT] Shoot to goal happened!"},
        {true, {9.8f, 3, -0.5f}, 1, 0, "[LEFT] Shoot to goal happened!"}, // 7.9 away
        {true, {9.6f, 3, -0.5f}, 0, 0, nullptr},                          // 8.1 away
        {true, {-11, 3, -0.5f}, 0, 0, nullptr},                           // near its own goal on its own turn
        {false, {-11, 3, -0.5f}, 0, 1, "[RIGHT] Shoot to goal happened!"},
        {false, {11, 3, -0.5f}, 0, 0, nullptr},
    };
    for (const auto& c : cases) {
        start(Role::Offline);
        // Replaces the turn that the first frame of the match began, so both sides can be tried
        // without playing one.
        G::playersTurn = c.sideOneTurn;
        G::opponentsTurn = !c.sideOneTurn;
        eng::Log::clear();
        place(c.at);
        frames(1);
        EXPECT_EQ(G::playerShootToGate, c.player) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(G::opponentShootToGate, c.opponent) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(manager_->canCheck, c.line == nullptr);
        if (c.line) {
            EXPECT_EQ(eng::Log::count(c.line), 1u);
        } else {
            EXPECT_FALSE(eng::Log::contains("Shoot to goal happened!"));
        }
    }
}

TEST_F(BallManagerTest, ShotAtGoalIsCountedOncePerFiveSecondsAndNotDuringAGoal) {
    start(Role::Offline);
    place({11, 3, -0.5f});
    frames(1);
    EXPECT_EQ(G::playerShootToGate, 1);
    // The ball rests in range the whole time, so the check is ready to fire again as soon as it is
    // re-armed. The two waits enclose the five seconds.
    seconds(4.9);
    EXPECT_EQ(G::playerShootToGate, 1) << "the ball stayed near the goal";
    seconds(0.2);
    EXPECT_EQ(G::playerShootToGate, 2) << "re-armed after 5 s";

    // A new match resets the counter and the check, so the zero below does not depend on the first
    // half.
    start(Role::Offline);
    G::goalHappened = true;
    place({11, 3, -0.5f});
    frames(3);
    EXPECT_EQ(G::playerShootToGate, 0);
    EXPECT_TRUE(manager_->canCheck);
}

TEST_F(BallManagerTest, BallRollingIntoTheRightGoalStartsTheGoalForSideOne) {
    start(Role::Offline);
    // At y = 1 the ball runs at the open goal mouth, where no border push holds it back.
    place({12, 1, -0.5f});
    body_->setVelocity({12, 0, 0});
    seconds(1);
    EXPECT_EQ(G::playerGoals, 1);
    EXPECT_EQ(G::opponentGoals, 0);
    EXPECT_TRUE(G::goalHappened);
    EXPECT_EQ(eng::Log::count("opponent trigger: offline & player called"), 1u);
    seconds(2.5); // the goal sequence puts the ball back on its spot
    EXPECT_NEAR(ball_->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(ball_->transform().position().y, -0.81f, 1e-4f);
    EXPECT_FLOAT_EQ(ball_->transform().position().z, -0.5f);
}
