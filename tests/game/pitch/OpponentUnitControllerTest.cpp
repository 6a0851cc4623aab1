/*
 * Checks what a computer unit shows and sounds like in a running match: its selection ring, its
 * figure's pose and animation, and the sounds and commentator lines of its hits. Tests load a
 * match, make sure that each computer unit has its controller, and wait out the opening walk
 * before they move anything. They then set the static turn flags or a body's velocity, run frames
 * and look at the scene objects. The flags are shared with the match controller and the computer
 * side, so a test that sets them by hand first silences whatever could flick or change them.
 */
#include "game/pitch/OpponentUnitController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/pitch/OpponentAI.h"
#include "game/shell/LanguageManager.h"
#include "tests/support/MatchFixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using eng::GameObject;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

GameObject& object(const std::string& name) {
    GameObject* found = GameObject::find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Adding the controller only when it is missing keeps a unit from carrying two, which would both
// drive the same ring and figure.
OpponentUnitController& controllerOf(GameObject& unit) {
    auto* existing = unit.getComponent<OpponentUnitController>();
    return existing ? *existing : *unit.addComponent<OpponentUnitController>();
}

// Where the figure looks, on the pitch.
Vec3 figureForward(GameObject& figure) {
    // The figure's forward axis is its local +z. Dropping the world z and normalizing again leaves
    // the heading on the pitch, whatever the tilt.
    Vec3 forward = figure.transform().rotation() * Vec3{0, 0, 1};
    return Vec3{forward.x, forward.y, 0}.normalized();
}

// The tolerance bounds the length of the difference, not each axis on its own.
bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    return (a - b).length() <= tolerance;
}

} // namespace

class OpponentUnitControllerTest : public MatchFixture {
  protected:
    // Loads the match against the computer and lets the opening walks end, with the computer's
    // behaviour on every computer unit.
    void startMatch() {
        load();
        for (auto* unit : GameObject::findGameObjectsWithTag("Opponent")) {
            // The returned reference is not needed; the call is made for its side effect of adding
            // a missing controller before the walk's frames run.
            controllerOf(*unit);
        }
        seconds(1.2);
    }

    static GameObject& place(const std::string& name, Vec3 at) {
        GameObject& unit = object(name);
        unit.transform().setPosition(at);
        unit.getComponent<eng::Rigidbody>()->setVelocity({});
        return unit;
    }

    // The unit's ring, or one given to it when its scene has none.
    static GameObject& ringOf(GameObject& unit) {
        auto& controller = controllerOf(unit);
        if (!controller.selectionCircle) {
            controller.selectionCircle = GameObject::create("SelectionCircle");
            controller.selectionCircle->transform().setParent(&unit.transform(), false);
        }
        return *controller.selectionCircle;
    }

    // The unit's figure and animator, or a bare one when its scene has none.
    static GameObject& figureOf(GameObject& unit) {
        auto& controller = controllerOf(unit);
        if (!controller.modelObject) {
            controller.modelObject = GameObject::create("Figure");
            controller.modelObject->transform().setParent(&unit.transform(), false);
            // Figure and animator are set together, so a controller with a model made here has an
            // animator as well.
            controller.animator = controller.modelObject->addComponent<eng::Animator>();
        }
        return *controller.modelObject;
    }
};

TEST_F(OpponentUnitControllerTest, RingShowsOnTheComputersTurnUntilItFlicksAndNeverDuringAGoal) {
    struct Case {
        bool opponentsTurn;
        bool showSelectionCircle;
        bool goalHappened;
        bool canShowSelectionCircle;
        bool shown;
    };
    // The first row meets all four conditions and shows the ring. Each further row breaks exactly
    // one of them: the turn, the computer's own switch, the goal, the unit's switch. A condition
    // that was dropped would therefore fail one row.
    const Case cases[] = {
        {true, true, false, true, true}, {false, true, false, true, false}, {true, false, false, true, false},
        {true, true, true, true, false}, {true, true, false, false, false},
    };
    startMatch();
    GameObject& unit = object("Opponent-Unit-2");
    GameObject& ring = ringOf(unit);
    auto& controller = controllerOf(unit);
    // the match controller and the computer must not change the flags under the test
    GameObject::findWithTag("GameController")->getComponent<G>()->setEnabled(false);
    GameObject::findWithTag("opponentAI")->setActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.opponentsTurn << c.showSelectionCircle << c.goalHappened
                                          << c.canShowSelectionCircle);
        G::opponentsTurn = c.opponentsTurn;
        G::playersTurn = !c.opponentsTurn;
        OpponentAI::showSelectionCircle = c.showSelectionCircle;
        G::goalHappened = c.goalHappened;
        controller.canShowSelectionCircle = c.canShowSelectionCircle;
        // The ring follows the flags in the frame update, so they take effect here and not when
        // they are assigned.
        frames(1);
        EXPECT_EQ(ring.activeSelf(), c.shown);
    }
    // The flag is static, and the last row is not the one that sets it, but clearing it here keeps
    // the test independent of the row order.
    G::goalHappened = false;
}

TEST_F(OpponentUnitControllerTest, FigureRunsKicksAndFacesTheBall) {
    startMatch();
    GameObject& unit = object("Opponent-Unit-3");
    GameObject& figure = figureOf(unit);
    auto& controller = controllerOf(unit);
    auto* body = unit.getComponent<eng::Rigidbody>();
    // a clear patch of the pitch below every formation place
    GameObject& ballObject = *GameObject::findWithTag("ball");
    ballObject.transform().setPosition({0, -6, -0.7f});
    const Vec3 ball = ballObject.transform().position();
    place("Opponent-Unit-3", {ball.x + 4, ball.y, -0.5f});

    frames(1);
    EXPECT_TRUE(near(figureForward(figure), {-1, 0, 0})) << "it looks at the ball";
    EXPECT_TRUE(near(figure.transform().rotation() * Vec3{0, 1, 0}, {0, 0, -1}))
        << "standing towards the camera";
    // At rest the drag is 2; in the run below it falls to 0.7, so a moving unit glides farther.
    EXPECT_FLOAT_EQ(body->drag, 2);
    EXPECT_FALSE(controller.animator->getBool("CanKick"));

    // running past the ball close by: the figure kicks, and stops kicking 0.9 s after it was last near
    unit.transform().setPosition({ball.x + 2, ball.y - 2, -0.5f});
    // The unit is about 2.8 from the ball and runs straight down past it. It starts at 6 because
    // the speed is read after a frame that may already have slowed it, and it must still be above
    // 5.
    body->setVelocity({0, -6, 0});
    frames(1);
    EXPECT_GT(controller.moveSpeed, 5);
    EXPECT_FLOAT_EQ(controller.animator->getFloat("MoveSpeed"), controller.moveSpeed);
    EXPECT_FLOAT_EQ(body->drag, 0.7f);
    EXPECT_TRUE(controller.animator->getBool("CanKick"));
    Vec3 towardBall = ball - unit.transform().position();
    // The ball lies at depth -0.7 and the unit near -0.5. figureForward is flat, so the depth is
    // removed here as well before the two are compared.
    towardBall.z = 0;
    EXPECT_TRUE(near(figureForward(figure), towardBall.normalized(), 1e-3f));
    // 1.2 s cover the 0.9 s of kicking plus the short time in which the unit is still near the
    // ball.
    seconds(1.2);
    EXPECT_FALSE(controller.animator->getBool("CanKick"));

    // fast but far from the ball: no kick
    place("Opponent-Unit-3", {ball.x + 6, ball.y + 6, -0.5f});
    // Speed 8 is well above the running speed used before, but the ball is about 8.5 away, so this
    // row isolates the distance condition.
    body->setVelocity({8, 0, 0});
    frames(1);
    EXPECT_FALSE(controller.animator->getBool("CanKick"));
}

TEST_F(OpponentUnitControllerTest, HitsPlayTheirSoundAndCallTheCommentatorOnTheComputersTurn) {
    struct Case {
        const char* what;
        const char* target;
        float from; // the unit starts this far from the target across the pitch, and runs at it
        float speed;
        bool opponentsTurn;
        const char* sound; // null: no sound
        const char* voice; // null: the commentator stays silent
    };
    // The same hit sound goes with both ball shots; the speed decides the comment, 25 giving
    // "good" and 10 giving "bad". On side 1's turn the sound stays and the comment goes.
    const Case cases[] = {
        {"hard shot", "Ball", -2.4f, 25, true, "ball_hit", "good"},
        {"soft shot", "Ball", -2.4f, 10, true, "ball_hit", "bad"},
        {"shot on side 1's turn", "Ball", -2.4f, 25, false, "ball_hit", nullptr},
        {"another computer unit", "Opponent-Unit-1", -2.8f, 10, true, "unit_hit", "unit"},
        {"another computer unit on side 1's turn", "Opponent-Unit-1", -2.8f, 10, false, "unit_hit", nullptr},
        {"a unit of side 1", "PlayerUnit-3", -2.8f, 10, true, "unit_hit", nullptr},
        {"the board", "Border-Top", -2.3f, 10, true, "unit_hit", nullptr},
        // the lower post of side 1's goal, from inside the goal mouth
        {"a goal post", "GatePost", 2.2f, 10, true, nullptr, nullptr},
    };
    // The language is static, so the old value is kept and put back at the end for the tests that
    // follow.
    const std::string language = LanguageManager::currentLang;
    LanguageManager::currentLang = "EN";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch();
        GameObject::findWithTag("opponentAI")->setActive(false); // no flick of its own
        auto* voiceSource = &commentatorWithMarkedLines();
        // The turn is set after startMatch, because a fresh match gives the turn to side 1.
        G::playersTurn = !c.opponentsTurn;
        G::opponentsTurn = c.opponentsTurn;

        place("PlayerUnit-1", {-8, -6, -0.5f}); // side 1's keeper, away from its goal's posts
        const Vec3 target = object(c.target).transform().position();
        GameObject& unit = place("Opponent-Unit-3", {target.x, target.y + c.from, -0.5f});
        // A negative start lies below the target and needs an upward run; a positive one lies
        // above it and needs a downward run.
        const float run = c.from < 0 ? c.speed : -c.speed;
        unit.getComponent<eng::Rigidbody>()->setVelocity({0, run, 0});
        auto* source = unit.getComponent<eng::AudioSource>();
        // Ten frames at 30 a second let a speed of 10 cover about 3.3 before drag, more than the
        // largest start distance of 2.8. Stopping at the first sound keeps a later hit from
        // replacing the clip under test.
        for (int frame = 0; frame < 10 && !source->isPlaying(); ++frame) {
            frames(1);
        }
        if (!c.sound) {
            EXPECT_FALSE(source->isPlaying());
            // The unit ran downwards, so an upward velocity proves that it did touch the post.
            // Without this check a miss would pass as silence.
            EXPECT_GT(unit.getComponent<eng::Rigidbody>()->velocity().y, 0) << "it bounced off the post";
        } else {
            ASSERT_TRUE(source->isPlaying());
            EXPECT_EQ(source->clip, eng::AudioClip::load(c.sound));
        }
        if (c.voice) {
            ASSERT_NE(voiceSource->clip, nullptr);
            EXPECT_EQ(voiceSource->clip->name(), c.voice);
        } else {
            EXPECT_EQ(voiceSource->clip, nullptr);
        }
    }
    LanguageManager::currentLang = language;
}
