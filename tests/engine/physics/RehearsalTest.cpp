/*
 * Checks that a rehearsal taken from the live physics world plays a move forward as the live world
 * later does, while the live objects stay put. The fixture sets up a heavy ball, a lighter one and
 * a wall. Each test then takes a rehearsal, drives it by hand and reads it back, passing the live
 * body to say which copy is meant.
 */
#include "PhysicsScene.h"

#include "engine/physics/PhysicsRehearsal.h"

namespace physics_test {
namespace {

constexpr float kStep = 0.02f;

class RehearsalTest : public PhysicsScene {
  protected:
    // A heavy piece, a light bouncy ball in its way and a wall beyond, as a flick would meet them.
    void SetUp() override {
        piece = makeBall("Piece", "Player", {-3, 0.2f, -0.5f}, 0.8f);
        body(piece).mass = 2.5f;
        body(piece).drag = 0.7f;
        ball = makeBall("Ball", "ball", {0, 0, -0.5f}, 0.4f);
        body(ball).mass = 0.5f;
        body(ball).drag = 0.6f;
        ball->getComponent<eng::SphereCollider>()->material = eng::PhysicMaterial{0.3f, 0.8f};
        makeBox("Wall", "Border", {6, 0, -0.5f}, {1, 10, 1});
        runFrames(1);
    }

    eng::GameObject* piece = nullptr;
    eng::GameObject* ball = nullptr;
};

TEST_F(RehearsalTest, AMovePlaysOutAsItWouldLiveWithoutTouchingTheLiveScene) {
    const eng::Vec3 pieceAt = piece->transform().position();
    const eng::Vec3 ballAt = ball->transform().position();
    auto rehearsal = engine.physics()->rehearse();
    ASSERT_NE(rehearsal, nullptr);
    ASSERT_TRUE(rehearsal->contains(body(piece)));
    rehearsal->addImpulse(body(piece), {30, 0, 0});
    // 150 steps of 0.02 s are 3 s of play. The impulse of 30 on a mass of 2.5 starts the piece at
    // 12 units/s.
    for (int i = 0; i < 150; ++i) {
        rehearsal->step(kStep);
    }
    EXPECT_EQ(piece->transform().position(), pieceAt) << "the live piece stays";
    EXPECT_EQ(body(piece).velocity(), eng::Vec3{});
    // A live frame gives a wrongly reported touch the chance to reach the log. The live piece is
    // at rest, so the scene still matches the rehearsal's start.
    runFrames(1);
    EXPECT_TRUE(log(ball).lines.empty()) << "the rehearsed touch is never reported";

    body(piece).addForce({30, 0, 0}, eng::ForceMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        // The world is stepped directly, not through frames, so that both runs take the same 150
        // steps.
        engine.physics()->step(kStep);
    }
    EXPECT_EQ(log(ball).count("collision enter Player"), 1);
    EXPECT_EQ(log(ball).count("collision enter Border"), 1) << "struck into the wall and back";
    EXPECT_NE(ball->transform().position(), ballAt);
    for (eng::GameObject* moved : {piece, ball}) {
        SCOPED_TRACE(moved->name());
        EXPECT_NEAR(rehearsal->position(body(moved)).x, moved->transform().position().x, 1e-3f);
        EXPECT_NEAR(rehearsal->position(body(moved)).y, moved->transform().position().y, 1e-3f);
        EXPECT_NEAR(rehearsal->velocity(body(moved)).x, body(moved).velocity().x, 1e-3f);
    }
}

TEST_F(RehearsalTest, StartsFromWhereTheGameLastPutTheBodiesAndTakesDragAndForces) {
    // No frame runs between these changes and the rehearsal, so it has to pick up values the live
    // world has not stepped yet.
    ball->transform().setPosition({2, 3, -0.5f});
    body(ball).setVelocity({1, 0, 0});
    auto rehearsal = engine.physics()->rehearse();
    EXPECT_NEAR(rehearsal->position(body(ball)).x, 2, 1e-6f);
    EXPECT_NEAR(rehearsal->position(body(ball)).y, 3, 1e-6f);
    EXPECT_NEAR(rehearsal->velocity(body(ball)).x, 1, 1e-6f);

    // With the ball's drag of 0.6, one step would cut the speed from 1 to 1 / 1.012, about 0.988,
    // far outside the tolerance.
    rehearsal->setDrag(body(ball), 0);
    rehearsal->addForce(body(ball), {0, 0.5f, 0}); // one step of 1 unit/s² on a mass of 0.5
    rehearsal->step(kStep);
    EXPECT_NEAR(rehearsal->velocity(body(ball)).x, 1, 1e-5f) << "no drag";
    EXPECT_NEAR(rehearsal->velocity(body(ball)).y, kStep, 1e-5f);
    rehearsal->step(kStep);
    EXPECT_NEAR(rehearsal->velocity(body(ball)).y, kStep, 1e-5f) << "the force lasted one step";

    piece->setActive(false);
    runFrames(1);
    auto without = engine.physics()->rehearse();
    EXPECT_FALSE(without->contains(body(piece))) << "a switched-off body has no copy";
    // Pushing a body that has no copy does nothing, and its velocity reads as zero.
    without->addImpulse(body(piece), {5, 0, 0});
    EXPECT_EQ(without->velocity(body(piece)), eng::Vec3{});
}

} // namespace
} // namespace physics_test
