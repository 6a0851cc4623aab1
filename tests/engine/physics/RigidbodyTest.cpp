/*
 * Pins down how a rigid body's velocity, forces, transform and settings act on each other across
 * fixed steps, with and without a physics world. Most tests place a few bodies, note the step
 * count, run frames and compare the result with a value worked out from the steps that really ran,
 * because frames and steps need not match one to one. Loops over several cases clear the scene
 * after each one, so that bodies made at the same place do not meet. The last two tests build
 * their own engine, to run without a world and to swap one for another.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace physics_test {
namespace {

using eng::ForceMode;
using eng::Vec3;

class RigidbodyTest : public PhysicsScene {};

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RigidbodyTest, DragDecaysVelocityByTheDampingFormulaEveryStep) {
    for (float drag : {0.0f, 0.6f, 2.0f, 10.0f}) {
        SCOPED_TRACE(drag);
        auto* piece = makeBall("Piece", "Player", {0, 0, -0.5f});
        body(piece).drag = drag;
        body(piece).setVelocity({4, -3, 7}); // z is ignored
        EXPECT_EQ(body(piece).velocity(), Vec3(4, -3, 0));
        int before = steps();
        runFrames(15);

        Vec3 velocity{4, -3, 0};
        Vec3 position{0, 0, -0.5f};
        for (int i = before; i < steps(); ++i) {
            // The velocity is damped before it moves the position, and the order shows in the
            // result. With drag 10 the factor is 1 / 1.2, so the first step moves x by 4 / 1.2 *
            // 0.02, about 0.067, and not by 0.08.
            velocity = velocity * (1.0f / (1.0f + 0.02f * drag));
            position = position + velocity * 0.02f;
        }
        expectNear(body(piece).velocity(), velocity, 1e-4f);
        expectNear(piece->transform().position(), position, 1e-4f);
        clearScene();
    }
}

// Both figures are measured from the velocity before the push, and the second includes the first.
// A push that acts at once therefore has the same value in both.
struct PushCase {
    ForceMode mode;
    float immediate; // velocity change at once
    float afterStep; // velocity change once the next step ran
};

// Force and Impulse are divided by the mass, the other two modes are not. Force and Acceleration
// are also scaled by the step and wait for it. The x velocity thus gains 0.1, 0.2, 5 and 10 in the
// order of the cases.
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAtOnceOrOnceAtTheNextStep) {
    // Mass 2, push 10 along x, step 0.02 s.
    const PushCase cases[] = {
        {ForceMode::Force, 0, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 0, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2, 10.0f / 2},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* piece = makeBall("Piece", "Player", {0, 0, -0.5f});
        body(piece).mass = 2;
        body(piece).setVelocity({1, 0, 0});
        body(piece).addForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(body(piece).velocity().x, 1 + c.immediate);

        int before = steps();
        runFrames(3);
        // Several steps must have run, or a force that wrongly stayed on could not be told from
        // one that acted once: over four steps Force would add 0.4 instead of 0.1.
        ASSERT_GE(steps() - before, 4);
        EXPECT_NEAR(body(piece).velocity().x, 1 + c.afterStep, 1e-5f);
        clearScene();
    }
}

// Pushes its body once before every step, as a steady engine would.
struct Thruster : eng::Behaviour {
    void fixedUpdate() override { gameObject().getComponent<eng::Rigidbody>()->addForce({3, 0, 0}); }
};

TEST_F(RigidbodyTest, AForceAddedEveryFixedStepActsOnEveryStep) {
    auto* piece = makeBall("Piece", "Player", {0, 0, -0.5f});
    body(piece).mass = 0.5f;
    piece->addComponent<Thruster>();
    runFrames(1); // the thruster starts
    // The starting speed is read after the first frame, so whatever that frame added does not
    // count.
    float start = body(piece).velocity().x;
    int before = steps();
    runFrames(10);
    // Each step adds 3 / 0.5 * 0.02 = 0.12 to the speed.
    EXPECT_NEAR(body(piece).velocity().x - start, (steps() - before) * 3 / 0.5f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, TorqueModesSpinTheBodyAboutZ) {
    auto* piece = makeBall("Piece", "Player", {0, 0, -0.5f}); // radius 0.5
    auto& rb = body(piece);
    rb.mass = 2;
    rb.angularDrag = 0;
    rb.addTorque(90, ForceMode::VelocityChange);
    // Angular velocity is in degrees per second, and this mode changes it without waiting for a
    // step.
    EXPECT_FLOAT_EQ(rb.angularVelocity(), 90);

    runFrames(1);
    rb.setAngularVelocity(0);
    rb.addTorque(90, ForceMode::Acceleration); // degrees/s², acts in one step
    runFrames(1);
    // One step of 90 degrees/s² gives 1.8 degrees/s, whatever number of steps the frame held.
    EXPECT_NEAR(rb.angularVelocity(), 90 * 0.02f, 1e-3f);

    rb.setAngularVelocity(0);
    // A disc of mass 2 and radius 0.5 has inertia m r² / 2 = 0.25: an impulse of 1 spins it at 4 rad/s.
    rb.addTorque(1, ForceMode::Impulse);
    runFrames(1);
    // The impulse is worked out in radians but read back in degrees: 4 rad/s is about 229.2
    // degrees/s.
    EXPECT_NEAR(rb.angularVelocity(), 4 * eng::kRad2Deg, 0.01f);
}

TEST_F(RigidbodyTest, MovingTheTransformBetweenStepsTeleportsTheBody) {
    for (bool throughBody : {false, true}) {
        SCOPED_TRACE(throughBody);
        auto* piece = makeBall("Piece", "Player", {0, 0, -0.5f});
        body(piece).setVelocity({1, 0, 0});
        runFrames(2);
        Vec3 destination{5, 5, -0.7f};
        if (throughBody) {
            // Between steps this has the same effect as setting the transform: the body starts its
            // next step from the destination.
            body(piece).movePosition(destination);
        } else {
            piece->transform().setPosition(destination);
        }
        int before = steps();
        runFrames(1);
        int moved = steps() - before;
        // The jump itself adds no speed. The body goes on from x = 5 at its old 1 unit/s, 0.02 per
        // step, and takes the new z as well.
        expectNear(piece->transform().position(), {5 + moved * 0.02f, 5, -0.7f}, 1e-5f);
        EXPECT_FLOAT_EQ(body(piece).velocity().x, 1);
        clearScene();
    }
}

// The bar is 6 long and 0.4 thick, so it reaches x = 3 when flat but only x = 0.2 when upright.
// The ball, of radius 0.5, spans x from 2 to 3 and so meets only the flat one.
TEST_F(RigidbodyTest, TurningTheTransformTurnsTheOutline) {
    // A bar along x blocks a ball rising at x = 2.5; turned upright it no longer reaches that far.
    enum class Bar { Static, Kinematic, ChildOfBody };
    struct Case {
        Bar bar;
        bool turned;
        long hits;
    };
    const Case cases[] = {{Bar::Static, false, 1},
                          {Bar::Static, true, 0},
                          {Bar::Kinematic, true, 0},
                          {Bar::ChildOfBody, false, 1},
                          {Bar::ChildOfBody, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.bar) << c.turned);
        auto* bar = makeBox("Bar", "Bar", {0, 0, 0}, {6, 0.4f, 1});
        eng::Transform* turning = &bar->transform();
        if (c.bar == Bar::Kinematic) {
            bar->addComponent<eng::Rigidbody>()->isKinematic = true;
        }
        if (c.bar == Bar::ChildOfBody) {
            auto* holder = eng::GameObject::create("Holder");
            holder->addComponent<eng::Rigidbody>()->isKinematic = true;
            // The collider now sits on a child of the body, so the turn below changes the shape's
            // place within a body that itself stays still.
            bar->transform().setParent(&holder->transform());
        }
        auto* ball = makeBall("Ball", "ball", {2.5f, -3, 0});
        // The bar goes through a frame unturned first, which makes the turn a change to an outline
        // already in use and not part of its creation.
        runFrames(1);
        if (c.turned) {
            turning->setEulerAngles({0, 0, 90}); // between steps; for the child, within its body
        }
        body(ball).setVelocity({0, 5, 0});
        // The ball's centre has to rise from y = -3 to -0.7 before its top meets the flat bar's
        // underside at -0.2.
        runFrames(40);
        EXPECT_EQ(log(ball).count("collision enter Bar"), c.hits);
        EXPECT_NEAR(bar->transform().eulerAngles().z, c.turned ? 90 : 0, 1e-3f);
        clearScene();
    }
}

TEST_F(RigidbodyTest, StepsWriteXYAndRotationAboutZBackAndKeepZ) {
    auto* piece = makeBall("Piece", "Player", {1, 2, -0.5f});
    auto& rb = body(piece);
    rb.angularDrag = 0;
    rb.setAngularVelocity(90);
    int before = steps();
    runFrames(9);
    int n = steps() - before;
    EXPECT_FLOAT_EQ(piece->transform().position().z, -0.5f);
    // The turn adds up to 1.8 degrees per step.
    EXPECT_NEAR(piece->transform().eulerAngles().z, 90 * 0.02f * n, 1e-3f);
    EXPECT_NEAR(piece->transform().eulerAngles().x, 0, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity(), 90, 1e-3f);

    rb.freezeRotation = true;
    float frozenAt = piece->transform().eulerAngles().z;
    runFrames(5);
    EXPECT_NEAR(piece->transform().eulerAngles().z, frozenAt, 1e-4f);
    // Freezing also clears the spin of 90 set earlier, not just the turning it causes.
    EXPECT_EQ(rb.angularVelocity(), 0);
}

TEST_F(RigidbodyTest, BodiesNeverFallAsleep) {
    // Far below Box2D's sleep tolerance: a sleeping body would stop after half a second.
    auto* piece = makeBall("Piece", "Player", {0, 0, 0});
    body(piece).setVelocity({0.001f, 0, 0});
    int before = steps();
    runFrames(90);
    // One step moves the body by 0.00002, more than the tolerance, so even a single lost step
    // fails the test.
    EXPECT_NEAR(piece->transform().position().x, 0.001f * 0.02f * (steps() - before), 1e-6f);
    EXPECT_FLOAT_EQ(body(piece).velocity().x, 0.001f);
}

TEST_F(RigidbodyTest, KinematicBodiesPushWithoutBeingPushed) {
    auto* pusher = makeBall("Pusher", "Player", {-2, 0, 0});
    body(pusher).isKinematic = true;
    body(pusher).setVelocity({3, 0, 0});
    body(pusher).addForce({100, 0, 0}, ForceMode::Impulse); // ignored
    EXPECT_EQ(body(pusher).velocity().x, 3);
    auto* ball = makeBall("Ball", "ball", {0, 0, 0});
    // The gap between the two surfaces is 1 unit, which the pusher closes in a third of a second.
    runFrames(30);
    EXPECT_EQ(body(pusher).velocity().x, 3);
    EXPECT_NEAR(body(ball).velocity().x, 3, 1e-3f); // carried along in front of it
    EXPECT_GT(ball->transform().position().x, 1.5f);
    // A single enter means the two stay in touch and do not bounce apart and meet again.
    EXPECT_EQ(log(ball).count("collision enter Player"), 1);
}

TEST_F(RigidbodyTest, GravityReachesOnlyBodiesThatUseIt) {
    settings().gravity = {0, -10, 0};
    auto* falling = makeBall("Falling", "ball", {0, 0, 0});
    body(falling).useGravity = true;
    auto* floating = makeBall("Floating", "ball", {5, 0, 0});
    int before = steps();
    runFrames(3);
    // Gravity takes 0.2 off the vertical speed in each step, starting with the first.
    EXPECT_NEAR(body(falling).velocity().y, -10 * 0.02f * (steps() - before), 1e-4f);
    EXPECT_EQ(body(floating).velocity().y, 0);
}

TEST_F(RigidbodyTest, BadMassIsReportedAndChangesNothing) {
    eng::Log::clear();
    auto* piece = makeBall("Piece", "Player", {0, 0, 0});
    body(piece).mass = 0;
    body(piece).addForce({1, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by the mass, so a zero mass must be caught before it can spoil the
    // velocity.
    EXPECT_EQ(body(piece).velocity().x, 0);
    EXPECT_TRUE(eng::Log::contains("a mass must be positive"));
    runFrames(3);
    // The bad mass stays set for all three frames, yet the message is logged once and not on every
    // step.
    EXPECT_EQ(eng::Log::count("keeps its last mass and drag"), 1);
}

// No world is set here, so the component itself keeps the velocity: 1 plus an impulse of 2 on the
// default mass of 1 gives 3. Nothing steps, so the piece stays at z = 5, and the ray meets the
// unit box's near face at 4.5.
TEST(RigidbodyWithoutWorld, KeepsItsValuesAndRaysStillWork) {
    eng::Engine engine;
    auto* piece = eng::GameObject::create("Piece");
    piece->transform().setPosition({0, 0, 5});
    auto* rb = piece->addComponent<eng::Rigidbody>();
    piece->addComponent<eng::BoxCollider>();
    rb->setVelocity({1, 2, 0});
    rb->addForce({2, 0, 0}, ForceMode::Impulse);
    for (int i = 0; i < 10; ++i) {
        engine.runFrame(kFrame);
    }
    EXPECT_EQ(rb->velocity(), Vec3(3, 2, 0));
    EXPECT_EQ(piece->transform().position(), Vec3(0, 0, 5));
    auto hit = eng::Physics::raycast(eng::Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, piece);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
}

TEST(RigidbodyWithoutWorld, ReplacingTheWorldHandsTheBodiesToTheNewOne) {
    eng::Engine engine;
    engine.setPhysics(std::make_unique<eng::Box2DWorld>());
    auto* piece = eng::GameObject::create("Piece");
    auto* rb = piece->addComponent<eng::Rigidbody>();
    piece->addComponent<eng::SphereCollider>();
    rb->setVelocity({1, 0, 0});
    engine.runFrame(kFrame);
    float reached = piece->transform().position().x;
    EXPECT_GT(reached, 0);

    // This destroys the first world while the body is still alive. The body must carry on moving
    // in the new one.
    engine.setPhysics(std::make_unique<eng::Box2DWorld>());
    engine.runFrame(kFrame);
    EXPECT_GT(piece->transform().position().x, reached);
    engine.setPhysics(nullptr);
    eng::GameObject::destroy(piece);
    engine.runFrame(kFrame); // the components must not reach the worlds that are gone
}

} // namespace
} // namespace physics_test
