/*
 * Checks the pitch that MatchFixture's load() builds: three groups of five tagged units, the
 * line-up object with its lists of art, and the way figures and bodies move once time runs. The
 * first test only reads the built objects. The others disturb one of them, through an animator
 * parameter, a new position or an impulse, step time with frames() or seconds(), and measure what
 * came of it. Each test calls load() first, because the lookups by name and tag search the live
 * world.
 */
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "game/pitch/CppController.h"
#include "game/pitch/PlayerAI.h"
#include "game/pitch/TeamArt.h"
#include "game/pitch/UnitFigure.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/PitchLayout.h"
#include "tests/support/MatchFixture.h"

#include <string>
#include <vector>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;

namespace {

// Active or not: the match controller switches off the side its mode does not use.
std::vector<GameObject*> allTagged(const std::string& tag) {
    // Keeps the order of liveObjects(). The first test relies on that order when it pairs the i-th
    // unit found with the i-th expected name.
    std::vector<GameObject*> found;
    for (auto* object : eng::World::liveObjects()) {
        if (object->compareTag(tag) && !object->isDestroyed()) {
            found.push_back(object);
        }
    }
    return found;
}

// Gives nullptr when there is no such child. partAt() uses the result without a check, so the
// names passed to it must exist in the figure.
GameObject* child(GameObject& parent, const char* name) {
    eng::Transform* found = parent.transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

// The pose of one part of a figure, in the figure's frame.
Vec3 partAt(GameObject& figure, const char* group, const char* part) {
    // A null group means that the part hangs directly under "Body", as the boots do. The position
    // is relative to the part's parent, so moving the unit over the pitch does not change it; only
    // the pose does.
    GameObject* body = child(figure, "Body");
    GameObject* holder = group ? child(*body, group) : body;
    return child(*holder, part)->transform().localPosition();
}

} // namespace

class TeamBuilderTest : public MatchFixture {};

TEST_F(TeamBuilderTest, FiveUnitsOfEachKindWithBodiesFlagDiscsAndFigures) {
    load();
    // One row for each side. The field first is the number in the name of the side's first unit:
    // the human sides run from 1 to 5, "Opponent-Unit-" from 0 to 4. The field human tells whether
    // the units must carry a playerController.
    struct Kind {
        const char* tag;
        const char* prefix;
        int first;
        bool human;
    };
    for (const Kind& kind :
         {Kind{"Player", "PlayerUnit-", 1, true}, Kind{"Player_2", "Player2Unit-", 1, true},
          Kind{"Opponent", "Opponent-Unit-", 0, false}}) {
        SCOPED_TRACE(kind.tag);
        auto units = allTagged(kind.tag);
        // Must stop the test on failure, since the loop below indexes units 0 to 4 without looking
        // at the size again.
        ASSERT_EQ(units.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            GameObject& unit = *units[static_cast<size_t>(i)];
            SCOPED_TRACE(unit.name());
            EXPECT_EQ(unit.name(), eng::cat(kind.prefix, kind.first + i));
            EXPECT_FLOAT_EQ(unit.transform().position().z, pitch::unitDepth);
            auto* body = unit.getComponent<eng::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_GT(body->mass, 0);
            auto* collider = unit.getComponent<eng::SphereCollider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_FLOAT_EQ(collider->worldRadius(), 0.8f);
            auto* disc = unit.getComponent<eng::MeshRenderer>();
            ASSERT_NE(disc, nullptr);
            EXPECT_EQ(disc->mesh, eng::Mesh::Disc);
            ASSERT_NE(disc->material.texture, nullptr) << "the disc shows the team's flag";

            GameObject* figure = child(unit, "Figure");
            ASSERT_NE(figure, nullptr);
            EXPECT_NE(figure->getComponent<eng::Animator>(), nullptr);
            EXPECT_NE(figure->getComponent<UnitFigure>(), nullptr);
            GameObject* uniformBody = child(*figure, "Body");
            ASSERT_NE(uniformBody, nullptr);
            EXPECT_NE(UnitFigure::bodySlotGroup(*uniformBody, UnitFigure::faceSlot), nullptr);
            EXPECT_NE(UnitFigure::bodySlotGroup(*uniformBody, UnitFigure::shirtSlot), nullptr);
            GameObject* hair = child(*figure, "Hair");
            ASSERT_NE(hair, nullptr);
            EXPECT_FALSE(hair->transform().children().empty());

            auto* control = unit.getComponent<playerController>();
            // Works both ways: a human unit without the controller fails, and so does a computer
            // unit that has one. For the computer's units control is null here, so the block below
            // is skipped.
            ASSERT_EQ(control != nullptr, kind.human);
            if (control) {
                // These compare addresses, so a controller wired to the figure of another unit
                // fails even though that figure looks the same.
                EXPECT_EQ(control->modelObject, figure);
                EXPECT_EQ(control->uniformBody, uniformBody);
                EXPECT_EQ(control->hair, hair);
                EXPECT_EQ(control->animator, figure->getComponent<eng::Animator>());
                // Counts from 1 on both human sides, so it equals the number in the unit's name: i
                // = 0 is "PlayerUnit-1" with index 1.
                EXPECT_EQ(control->unitIndex, i + 1);
                EXPECT_EQ(control->selectionCircle, child(unit, "SelectionCircle"));
            }
        }
    }

    GameObject* lineUpObject = GameObject::findWithTag("playerAI");
    ASSERT_NE(lineUpObject, nullptr);
    auto* ai = lineUpObject->getComponent<PlayerAI>();
    ASSERT_NE(ai, nullptr);
    // The sizes are tied to TeamArt's counts, so a team or colour added there without an entry in
    // these lists fails here.
    EXPECT_EQ(ai->availableFlags.size(), static_cast<size_t>(TeamArt::teamCount));
    EXPECT_EQ(ai->availableUniforms.size(), static_cast<size_t>(TeamArt::teamCount));
    EXPECT_EQ(ai->availableFaces.size(), static_cast<size_t>(TeamArt::faceColourCount()));
    EXPECT_EQ(ai->availableHairColors.size(), static_cast<size_t>(TeamArt::hairColourCount()));
    EXPECT_GE(ai->availableHairModels.size(), 3u);
    // Two neighbouring teams must differ, which catches a list filled with one texture over and
    // over.
    EXPECT_NE(ai->availableFlags[3].texture, ai->availableFlags[4].texture);
    ASSERT_FALSE(ai->customUnitPrefabs.empty());
    // The special units are present in the world but inactive, and each is registered as a prefab
    // under its own object name.
    for (auto* special : ai->customUnitPrefabs) {
        EXPECT_FALSE(special->activeInHierarchy()) << special->name();
        EXPECT_NE(special->getComponent<CppController>(), nullptr) << special->name();
        EXPECT_TRUE(eng::Prefabs::isRegistered(special->name()));
    }
    // Counted with allTagged() so that the object is found even when the current mode has switched
    // it off.
    EXPECT_EQ(allTagged("opponentAI").size(), 1u);
}

TEST_F(TeamBuilderTest, FigureRunsWithTheAnimatorsSpeedAndKicksWhileCanKickHolds) {
    load(); // against the computer: nothing drives the computer's figures but the test
    frames(1);
    GameObject& unit = *GameObject::find("Opponent-Unit-2");
    // the figure alone: the unit's own controller would set its speed from the body's
    for (auto* behaviour : unit.getComponents<eng::Behaviour>()) {
        behaviour->setEnabled(false);
    }
    GameObject& figure = *child(unit, "Figure");
    auto* animator = figure.getComponent<eng::Animator>();
    auto* pose = figure.getComponent<UnitFigure>();
    EXPECT_FLOAT_EQ(pose->stride(), 0);
    const Vec3 restLeft = partAt(figure, nullptr, "LeftBoot");
    const Vec3 restRight = partAt(figure, nullptr, "RightBoot");
    EXPECT_FLOAT_EQ(restLeft.z, restRight.z) << "standing feet side by side";

    animator->setFloat("MoveSpeed", 14);
    float widest = 0;
    // Looks at every frame and keeps the widest gap, because the feet pass each other in a stride
    // and a single frame could catch them side by side.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        widest = std::max(
            widest, std::abs(partAt(figure, nullptr, "LeftBoot").z - partAt(figure, nullptr, "RightBoot").z));
    }
    EXPECT_GT(pose->stride(), 0.2f);
    EXPECT_GT(widest, 0.35f) << "the stride swings the feet apart";

    // Slow but not zero: a speed this low must still bring the stride down to standing.
    animator->setFloat("MoveSpeed", 0.2f);
    seconds(1);
    EXPECT_LT(pose->stride(), 0.01f);

    animator->setBool("CanKick", true);
    // The kick has to arrive at exactly 1 within 0.3 seconds and stay there while the flag holds,
    // then be back at exactly 0 within half a second of its release.
    seconds(0.3);
    EXPECT_FLOAT_EQ(pose->kick(), 1);
    EXPECT_GT(partAt(figure, nullptr, "RightBoot").z, 0.55f) << "the kicking foot swings out in front";
    animator->setBool("CanKick", false);
    seconds(0.5);
    EXPECT_FLOAT_EQ(pose->kick(), 0);
}

TEST_F(TeamBuilderTest, FullDragSendsAUnitWellPastTheHalfWayLine) {
    load();
    seconds(1.5);
    GameObject& keeper = *GameObject::find("PlayerUnit-1");
    keeper.transform().setPosition({-15, 6.8f, pitch::unitDepth}); // a free lane along the top
    // The push below comes to 43.2 * 0.85 = 36.72 along x. How far it carries the unit depends on
    // the body's mass and friction, so tuning either can move the result.
    auto* body = keeper.getComponent<eng::Rigidbody>();
    // the strongest flick of a team without power skill: 9 x 3 x 1.6, less 15 %
    body->addForce({43.2f * 0.85f, 0, 0}, eng::ForceMode::Impulse);
    seconds(6);
    // From x = -15 this asks for more than 18 units of travel.
    EXPECT_GT(keeper.transform().position().x, 3);
    EXPECT_LT(body->velocity().length(), 0.5f) << "friction brings it to rest";
}

TEST_F(TeamBuilderTest, UnitsSendTheBallOffTheBordersAndBack) {
    load();
    seconds(1.5);
    GameObject& ball = *GameObject::findWithTag("ball");
    GameObject& striker = *GameObject::find("PlayerUnit-4");
    ball.transform().setPosition({0, 4, -0.7f});
    striker.transform().setPosition({0, 2, pitch::unitDepth});
    striker.getComponent<eng::Rigidbody>()->addForce({0, 30, 0}, eng::ForceMode::Impulse);
    // Starts far below the pitch so that the first sample replaces it.
    float highest = -100;
    bool cameBack = false;
    // Samples every frame, since both the highest point and the way back are passing moments that
    // the final state would not show. Once cameBack is true it stays true, and the limit of -2
    // keeps a slow drift from counting as a rebound.
    for (int i = 0; i < 90; ++i) {
        frames(1);
        const Vec3 at = ball.transform().position();
        highest = std::max(highest, at.y);
        cameBack = cameBack || ball.getComponent<eng::Rigidbody>()->velocity().y < -2;
    }
    // The two limits form a band around touchTop: the lower one proves that the ball reached the
    // border, the next one that it did not fly through it.
    EXPECT_GT(highest, pitch::touchTop - 1.5f) << "the unit drives the ball to the top border";
    EXPECT_LT(highest, pitch::touchTop + 1.5f);
    EXPECT_TRUE(cameBack) << "and the border sends it back";
}
