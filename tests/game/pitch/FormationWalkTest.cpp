/*
 * Runs the walking routines of FormationWalk frame by frame in a real engine with Box2D physics
 * and checks where the units are, and whether their colliders are on, at chosen moments. A host
 * behaviour starts each routine, which takes its first step at once; later steps come with the
 * frames the fixture runs. Frame counts therefore decide what a case sees: at speed 1 a walk needs
 * 30 steps of a thirtieth of a second, one of them already taken by startRoutine.
 */
#include "game/pitch/FormationWalk.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/FormationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using eng::GameObject;
using eng::Vec3;

namespace {

// Adds nothing to Behaviour; it exists because a routine has to be started on some component.
class Host : public eng::Behaviour {};

} // namespace

// Five units standing about the pitch, walked by a behaviour that owns the routines.
class FormationWalkTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    // The engine and its physics world are set up before the units, whose bodies and colliders
    // belong in that world. The units start at depth -0.9 rather than the -0.5 of the formation
    // places, so a test can tell a kept depth from a changed one.
    void SetUp() override {
        eng::Log::clear();
        engine_ = std::make_unique<eng::Engine>();
        engine_->setPhysics(std::make_unique<eng::Box2DWorld>());
        host_ = GameObject::create("Host")->addComponent<Host>();
        for (int i = 0; i < 5; ++i) {
            auto* unit = GameObject::create(eng::cat("Unit-", i), "Player");
            unit->transform().setPosition({static_cast<float>(i) * 2 - 4, 7, -0.9f});
            unit->addComponent<eng::Rigidbody>();
            unit->addComponent<eng::SphereCollider>();
            team_.push_back(unit);
        }
        frames(1);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->runFrame(kFrame);
        }
    }

    bool collides(int unit) const {
        return team_[static_cast<size_t>(unit)]->getComponent<eng::SphereCollider>()->enabled;
    }
    Vec3 at(int unit) const { return team_[static_cast<size_t>(unit)]->transform().position(); }

    std::unique_ptr<eng::Engine> engine_;
    Host* host_ = nullptr;
    std::vector<GameObject*> team_;
};

TEST_F(FormationWalkTest, TeamEndsOnItsPlacesOnEitherSideWithoutCollisionOnTheWay) {
    // The second pass starts from the places reached in the first, so the units cross from the
    // left-hand side to the right-hand one.
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        int arrivals = 0;
        host_->startRoutine(FormationWalk::changeFormation(team_, 3, 1, direction, [&] { ++arrivals; }));
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(collides(i)) << "unit " << i << " after the first step";
        }
        // With the step taken at the start, 28 frames bring the walk to 29/30 of its length, one
        // step short of arrival. The four frames after that carry it over the end with some room
        // for rounding.
        frames(28);
        EXPECT_EQ(arrivals, 0);
        EXPECT_FALSE(collides(0));
        frames(4);
        EXPECT_EQ(arrivals, 1);
        for (int i = 0; i < 5; ++i) {
            const Vec3 place = FormationManager::getPositionInFormation(3, i);
            // Direction multiplies x alone: the keeper's place of -14 in formation 3 becomes 14
            // for direction -1.
            EXPECT_NEAR(at(i).x, static_cast<float>(direction) * place.x, 1e-4f) << "unit " << i;
            EXPECT_NEAR(at(i).y, place.y, 1e-4f) << "unit " << i; // y is never mirrored
            EXPECT_FLOAT_EQ(at(i).z, FormationManager::fixedZ);
            EXPECT_TRUE(collides(i)) << "unit " << i;
        }
    }
}

TEST_F(FormationWalkTest, WalkEasesAndItsLengthFollowsTheSpeed) {
    const Vec3 start = at(0);
    host_->startRoutine(FormationWalk::changeFormation(team_, 0, 0.6f, 1));
    const Vec3 target = FormationManager::getPositionInFormation(0, 0);
    // after the first step t = 0.02: smooth-step has barely moved
    EXPECT_NEAR(at(0).x, eng::smoothstep(start.x, target.x, kFrame * 0.6f), 1e-4f);
    // Each step adds 0.6 / 30 = 0.02, so the first step and these 24 make 25 × 0.02 = 0.5, where
    // smooth-step also gives one half. Another 24 reach 0.98, still short of the end, and the last
    // three pass 1.
    frames(24); // t = 0.5: half-way
    EXPECT_NEAR(at(0).x, (start.x + target.x) / 2, 1e-3f);
    EXPECT_NEAR(at(0).y, (start.y + target.y) / 2, 1e-3f);
    frames(24);
    EXPECT_FALSE(collides(0)) << "at speed 0.6 the walk lasts about 1.67 s";
    frames(3);
    EXPECT_TRUE(collides(0));
    EXPECT_NEAR(at(0).x, target.x, 1e-4f);
}

TEST_F(FormationWalkTest, VelocitiesAreKeptDuringTheWalk) {
    // Unlike goToPosition, which stops its unit, changeFormation leaves the velocity of the body
    // as it found it, even after arrival.
    team_[2]->getComponent<eng::Rigidbody>()->setVelocity({3, 0, 0});
    host_->startRoutine(FormationWalk::changeFormation(team_, 0, 1, 1));
    frames(40);
    EXPECT_FLOAT_EQ(team_[2]->getComponent<eng::Rigidbody>()->velocity().x, 3);
}

TEST_F(FormationWalkTest, GoToPositionMovesOnlyTheFirstUnitAndKeepsItsDepth) {
    team_[0]->getComponent<eng::Rigidbody>()->setVelocity({5, 5, 0});
    team_[0]->getComponent<eng::Rigidbody>()->setAngularVelocity(90);
    const Vec3 otherBefore = at(1);
    host_->startRoutine(FormationWalk::goToPosition(team_, {14, -1, -0.5f}, 1));
    EXPECT_TRUE(eng::Log::contains("Unit-0 position is fixed."));
    // The message is logged for the walking unit alone; a count above one would mean that other
    // units were stopped too.
    EXPECT_EQ(eng::Log::count("position is fixed."), 1u);
    EXPECT_EQ(team_[0]->getComponent<eng::Rigidbody>()->velocity(), Vec3::zero());
    EXPECT_FLOAT_EQ(team_[0]->getComponent<eng::Rigidbody>()->angularVelocity(), 0);
    EXPECT_FALSE(collides(0));
    EXPECT_TRUE(collides(1));
    frames(31);
    EXPECT_NEAR(at(0).x, 14, 1e-4f);
    EXPECT_NEAR(at(0).y, -1, 1e-4f);
    // The target asks for depth -0.5, but only its x and y are used.
    EXPECT_FLOAT_EQ(at(0).z, -0.9f);
    EXPECT_TRUE(collides(0));
    EXPECT_EQ(at(1), otherBefore);
}

TEST_F(FormationWalkTest, SpeedThatNeverArrivesOrNoUnitIsAnError) {
    // A speed of 0 would add nothing to the progress at each step, so the walk is expected to log
    // this and go on at speed 1. After 32 frames it has arrived at x = -15, the first place of
    // formation 0.
    host_->startRoutine(FormationWalk::changeFormation(team_, 0, 0, 1));
    EXPECT_TRUE(eng::Log::contains("Walk speed 0 would never arrive; walking at speed 1"));
    frames(32);
    EXPECT_TRUE(collides(0));
    EXPECT_NEAR(at(0).x, -15, 1e-4f);

    // An empty team has no first unit to move; the routine must report that instead of reading
    // element 0.
    host_->startRoutine(FormationWalk::goToPosition({}, {0, 0, 0}, 1));
    EXPECT_TRUE(eng::Log::contains("goToPosition was given no unit to walk"));
}
