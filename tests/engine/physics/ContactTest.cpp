/*
 * Rolls a ball at a post in a real engine and checks which contact callbacks each side hears, how
 * often and with what data. Most tests set up the pair, change one thing about it before or
 * between frames, run a fixed number of frames at 30 per second and then read the ContactLog on
 * each object. Tests that loop over cases clear the scene at the end of each round, while the
 * engine and its physics settings live on for the whole test.
 */
#include "PhysicsScene.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"

namespace physics_test {
namespace {

using eng::GameObject;
using eng::Vec3;

// Holds the ball and post that most tests share. With a radius of 0.5 and a post one unit wide,
// the gap between them is 2 units, so at speed 5 they touch after 0.4 s, or about 12 frames.
class ContactTest : public PhysicsScene {
  protected:
    // A ball three units left of a post, rolling at it.
    void rollBallAtPost(bool trigger = false) {
        ball = makeBall("Ball", "ball", {-3, 0, -0.5f});
        post = makeBox("Post", trigger ? "playerGoalTrigger" : "gatePost", {0, 0, -0.5f}, {1, 4, 1}, trigger);
        body(ball).setVelocity({5, 0, 0});
    }
    // Looks along z through the origin, where the post stands, so a ball resting or rolling
    // elsewhere does not get in the way.
    bool rayHitsPost() {
        auto hit = eng::Physics::raycast(eng::Ray{{0, 0, -10}, {0, 0, 1}});
        return hit && hit->gameObject == post;
    }

    // Both point to objects that clearScene destroys, so rollBallAtPost has to run again before
    // they are used in the next round.
    GameObject* ball = nullptr;
    GameObject* post = nullptr;
};

TEST_F(ContactTest, BothSidesHearACollisionOnceAndReadTheOthersTag) {
    rollBallAtPost();
    // One second, well past the touch at 0.4 s: a contact that was reported again on later frames
    // would add lines to the logs.
    runFrames(30);
    EXPECT_EQ(log(ball).lines, std::vector<std::string>{"collision enter gatePost"});
    EXPECT_EQ(log(post).lines, std::vector<std::string>{"collision enter ball"});

    const eng::Collision& seenByBall = log(ball).collisions.at(0);
    EXPECT_EQ(seenByBall.gameObject, post);
    EXPECT_EQ(seenByBall.collider, post->getComponent<eng::Collider>());
    // The post has a collider but no rigid body, so there is none to report.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // The velocity is the listener's own minus the other's: 5 - 0 here, and 0 - 5 = -5 for the
    // post. The touch lies on the post's left face at x = -0.5, and the normal points from the
    // other object towards the listener.
    EXPECT_NEAR(seenByBall.relativeVelocity.x, 5, 1e-3f);
    EXPECT_NEAR(seenByBall.point.x, -0.5f, 0.05f);
    EXPECT_FLOAT_EQ(seenByBall.point.z, -0.5f);
    EXPECT_NEAR(seenByBall.normal.x, -1, 1e-4f);

    const eng::Collision& seenByPost = log(post).collisions.at(0);
    EXPECT_EQ(seenByPost.gameObject, ball);
    EXPECT_EQ(seenByPost.rigidbody, &body(ball));
    EXPECT_NEAR(seenByPost.relativeVelocity.x, -5, 1e-3f);
    EXPECT_NEAR(seenByPost.normal.x, 1, 1e-4f);
}

TEST_F(ContactTest, ABouncingBallHearsTheExit) {
    rollBallAtPost();
    // Friction 0 and bounciness 1, set before the first frame, send the ball back off the post,
    // which ends the contact within the second that is run.
    ball->getComponent<eng::Collider>()->material = eng::PhysicMaterial{0, 1};
    runFrames(30);
    EXPECT_EQ(log(ball).lines,
              (std::vector<std::string>{"collision enter gatePost", "collision exit gatePost"}));
    EXPECT_EQ(log(post).lines, (std::vector<std::string>{"collision enter ball", "collision exit ball"}));
}

// One row of the bounce table. The rule is given to the ball's material alone; the post's material
// keeps its default rules.
struct BounceCase {
    const char* name;
    float ballBounce, postBounce;
    eng::PhysicMaterialCombine rule;
    bool useDefaultMaterial; // both colliders carry none; the scene default bounces fully
    // Compared with the closing speed of 5: a threshold of 1 lets the ball bounce, one of 6 stops
    // it even though both materials are fully elastic.
    float threshold;
    bool bounces;
};

TEST_F(ContactTest, BounceFollowsMaterialsCombineRulesAndThreshold) {
    using Rule = eng::PhysicMaterialCombine;
    // With bounces of 1 and 0, Maximum yields 1 and the ball returns at -5, while Minimum yields 0
    // and it stops at the post. In the scene default row the two zeros are never applied.
    const BounceCase cases[] = {
        {"both elastic", 1, 1, Rule::Average, false, 1, true},
        {"both dead", 0, 0, Rule::Average, false, 1, false},
        {"maximum wins", 1, 0, Rule::Maximum, false, 1, true},
        {"minimum wins", 1, 0, Rule::Minimum, false, 1, false},
        {"scene default", 0, 0, Rule::Average, true, 1, true},
        {"slower than the threshold", 1, 1, Rule::Average, false, 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive clearScene, so each case sets its own threshold instead of
        // inheriting the last one.
        settings().bounceThreshold = c.threshold;
        settings().defaultMaterial = eng::PhysicMaterial{0, 1};
        rollBallAtPost();
        if (!c.useDefaultMaterial) {
            ball->getComponent<eng::Collider>()->material =
                eng::PhysicMaterial{0, c.ballBounce, Rule::Average, c.rule};
            post->getComponent<eng::Collider>()->material = eng::PhysicMaterial{0, c.postBounce};
        }
        runFrames(30);
        ASSERT_EQ(log(ball).count("collision enter gatePost"), 1);
        if (c.bounces) {
            EXPECT_NEAR(body(ball).velocity().x, -5, 0.05f);
        } else {
            EXPECT_NEAR(body(ball).velocity().x, 0, 0.05f);
        }
        clearScene();
    }
}

TEST_F(ContactTest, ATriggerReportsOneEntryPerEntry) {
    rollBallAtPost(true);
    runFrames(18); // 0.6 s: the ball is inside
    EXPECT_EQ(log(ball).lines, std::vector<std::string>{"trigger enter playerGoalTrigger"});
    EXPECT_EQ(log(post).lines, std::vector<std::string>{"trigger enter ball"});
    // The ball goes on from about x = 0 to x = 3 and leaves the trigger once its centre passes x =
    // 1, the post's half width plus the radius.
    runFrames(18); // through and out
    EXPECT_EQ(log(post).lines, (std::vector<std::string>{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(log(ball).count("trigger exit playerGoalTrigger"), 1);
    EXPECT_EQ(body(ball).velocity(), Vec3(5, 0, 0)); // a trigger never pushes

    body(ball).setVelocity({-5, 0, 0}); // back in and out again
    runFrames(36);
    EXPECT_EQ(log(post).count("trigger enter ball"), 2);
    EXPECT_EQ(log(post).count("trigger exit ball"), 2);
    EXPECT_EQ(log(ball).count("trigger enter playerGoalTrigger"), 2);
}

TEST_F(ContactTest, TeleportingIntoATriggerEntersItOnce) {
    auto* goal = makeBox("Goal", "opponentGoalTrigger", {10, 0, 0}, {2, 2, 2}, true);
    auto* piece = makeBall("Ball", "ball", {0, 0, 0});
    // Two frames with the ball at the origin, well outside the goal, so that the jump is a change
    // of place and not a starting position.
    runFrames(2);
    // Only the transform is moved, with no velocity, so the entry has to be found from the new
    // overlap. Ten frames of staying inside must not repeat it.
    piece->transform().setPosition({10, 0, -0.5f});
    runFrames(10);
    EXPECT_EQ(log(goal).lines, std::vector<std::string>{"trigger enter ball"});
}

// What is switched off in a round. TriggerCollider also makes the post a trigger; PostCollider
// leaves it solid.
enum class SwitchedOff { PostCollider, BallCollider, TriggerCollider, PostObject };

TEST_F(ContactTest, SwitchedOffCollidersAndInactiveObjectsTakeNoPart) {
    for (auto off : {SwitchedOff::PostCollider, SwitchedOff::BallCollider, SwitchedOff::TriggerCollider,
                     SwitchedOff::PostObject}) {
        SCOPED_TRACE(static_cast<int>(off));
        rollBallAtPost(off == SwitchedOff::TriggerCollider);
        auto setOn = [&](bool on) {
            switch (off) {
            case SwitchedOff::BallCollider: ball->getComponent<eng::Collider>()->enabled = on; break;
            case SwitchedOff::PostObject: post->setActive(on); break;
            default: post->getComponent<eng::Collider>()->enabled = on; break;
            }
        };
        // Done before the first frame, so no contact can have begun by the time the part is off.
        setOn(false);
        runFrames(36);
        // 36 frames at speed 5 cover 6 units, from -3 to 3; a ball stopped by the post would stay
        // near -1.
        EXPECT_GT(ball->transform().position().x, 2.5f);
        EXPECT_TRUE(log(ball).lines.empty());
        EXPECT_TRUE(log(post).lines.empty());
        // The ray looks for the post, so it still hits when the ball's collider is the one that is
        // off.
        EXPECT_EQ(rayHitsPost(), off == SwitchedOff::BallCollider);

        setOn(true); // and back it comes
        body(ball).setVelocity({-5, 0, 0});
        runFrames(36);
        // On the way back a trigger gives an entry and an exit, while a solid post gives an entry
        // alone.
        EXPECT_EQ(log(ball).lines.size(), off == SwitchedOff::TriggerCollider ? 2u : 1u);
        EXPECT_TRUE(rayHitsPost());
        clearScene();
    }
}

// Ends the other side as soon as it hears of the contact.
struct Spoiler : eng::Behaviour {
    // True destroys the other object, false only deactivates it.
    bool destroy = false;
    int* heard = nullptr; // kept outside, since one of the two spoilers goes with its object
    void onCollisionEnter(const eng::Collision& c) override {
        ++*heard;
        if (destroy) {
            GameObject::destroy(c.gameObject);
        } else {
            c.gameObject->setActive(false);
        }
    }
};

TEST_F(ContactTest, ACallbackThatEndsTheOtherSideSilencesIt) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        rollBallAtPost();
        int heard = 0;
        // Both sides get a spoiler, so the result does not depend on which of them is told first.
        for (auto* object : {ball, post}) {
            auto* spoiler = object->addComponent<Spoiler>();
            spoiler->destroy = destroy;
            spoiler->heard = &heard;
        }
        runFrames(30);
        // Whichever side hears first ends the other, which then hears nothing.
        EXPECT_EQ(heard, 1);
        clearScene();
    }
}

TEST_F(ContactTest, ABodyThatLeavesATriggerSilentlyEntersAgainOnItsReturn) {
    rollBallAtPost(true);
    runFrames(18); // inside
    ball->setActive(false);
    runFrames(3);
    EXPECT_EQ(log(post).count("trigger exit ball"), 0); // switching off is no exit
    ball->setActive(true);
    runFrames(3);
    // Three frames move the ball by 0.5 at most, so it is still inside the trigger; coming back to
    // life there counts as a new entry.
    EXPECT_EQ(log(post).count("trigger enter ball"), 2);

    GameObject::destroy(ball); // destroyed inside: nothing more to hear, nothing left dangling
    runFrames(3);
    EXPECT_EQ(log(post).count("trigger exit ball"), 0);
    auto* next = makeBall("Next", "ball", {-3, 0, -0.5f});
    body(next).setVelocity({5, 0, 0});
    runFrames(18);
    EXPECT_EQ(log(post).count("trigger enter ball"), 3);
}

// Opens the next scene when its post is hit.
struct SceneChanger : eng::Behaviour {
    // The scene change is asked for from inside a contact callback, while physics is still
    // reporting.
    void onCollisionEnter(const eng::Collision&) override { eng::SceneManager::loadScene("Second"); }
};

TEST_F(ContactTest, ContactsCarryOnAcrossSceneChanges) {
    // Static, so that the scene function, which captures nothing, can still store the post here.
    static GameObject* secondPost = nullptr;
    eng::SceneManager::registerScene("First", 1, [] {
        auto* firstBall = makeBall("Ball", "ball", {-3, 0, 0});
        firstBall->getComponent<eng::Rigidbody>()->setVelocity({5, 0, 0});
        makeBox("Post", "gatePost", {0, 0, 0}, {1, 4, 1})->addComponent<SceneChanger>();
    });
    eng::SceneManager::registerScene("Second", 2, [] {
        auto* secondBall = makeBall("Ball", "ball", {0, -3, 0});
        secondBall->getComponent<eng::Rigidbody>()->setVelocity({0, 5, 0});
        secondPost = makeBox("Post", "gatePost", {0, 0, 0}, {4, 1, 1});
    });
    eng::SceneManager::loadNow("First");
    runFrames(30);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Second");
    runFrames(30);
    EXPECT_EQ(log(secondPost).lines, std::vector<std::string>{"collision enter ball"});
}

TEST_F(ContactTest, CollidersOnChildObjectsBelongToTheBodyAbove) {
    auto* unit = GameObject::create("Unit", "Player");
    unit->transform().setPosition({-3, 0, -0.5f});
    unit->addComponent<eng::Rigidbody>()->setVelocity({5, 0, 0});
    unit->addComponent<ContactLog>();
    auto* disc = GameObject::create("Disc", "Player");
    disc->transform().setParent(&unit->transform(), false);
    disc->transform().setLocalPosition({0, 1, 0}); // the disc sits one unit above the body's origin
    disc->addComponent<eng::SphereCollider>()->radius = 0.5f;
    disc->addComponent<ContactLog>();
    // The post spans y from 0.5 to 1.5, above the body's origin at y = 0, so the disc is what
    // meets it. The disc's centre stops at -0.5 - 0.5 = -1, and the body with it.
    post = makeBox("Post", "gatePost", {0, 1, -0.5f}, {1, 1, 1});
    runFrames(30);
    EXPECT_EQ(log(unit).count("collision enter gatePost"), 1);
    EXPECT_EQ(log(disc).count("collision enter gatePost"), 1);
    EXPECT_EQ(log(post).count("collision enter Player"), 1);
    EXPECT_NEAR(unit->transform().position().x, -1, 0.05f); // stopped by the post, with the disc
    EXPECT_NEAR(disc->transform().position().y, 1, 1e-4f);
}

TEST_F(ContactTest, AStaticColliderJoinsABodyAddedLater) {
    rollBallAtPost();
    body(ball).setVelocity({});
    // Lets the world take up the post as a static collider before it gains a body.
    runFrames(2);
    auto* rb = post->addComponent<eng::Rigidbody>(); // the post is no longer static: it slides at the ball
    rb->setVelocity({-5, 0, 0});
    runFrames(30);
    EXPECT_EQ(log(ball).count("collision enter gatePost"), 1);
    // The post's left face reaches the ball's edge at -2.5 when the post is at x = -2; from there
    // it pushes the ball further left.
    EXPECT_LT(post->transform().position().x, -1);
    EXPECT_LT(ball->transform().position().x, -3);
}

TEST_F(ContactTest, AColliderWithABadSizeIsLeftOutAndReported) {
    eng::Log::clear();
    rollBallAtPost();
    // A negative edge gives no usable box, so the ball rolls through. The size stays bad for all
    // 30 frames, yet it is reported once.
    post->getComponent<eng::BoxCollider>()->size = {-1, 4, 1};
    runFrames(30);
    EXPECT_TRUE(log(ball).lines.empty());
    EXPECT_EQ(eng::Log::count("left out of the physics"), 1);
}

} // namespace
} // namespace physics_test
