/*
 * Checks how a transform's local values and its parent's values combine into world values, and
 * back. The table test builds the same parent and child for a case, lets the case change them,
 * runs a frame and then compares position, rotation and scale of the child in both spaces. World
 * values are the local ones scaled, turned and then moved by the parent; setting a world value
 * runs that backwards. A separate test covers child lists, lookup by name, direction vectors and
 * what destruction does to the parent's list.
 */
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/core/MathExpect.h"

#include <gtest/gtest.h>

#include <functional>

using eng::GameObject;
using eng::Quat;
using eng::Transform;
using eng::Vec3;

namespace {

// Parent P at (10, 0, 0) turned 90° about z and scaled 2; child C under it; Other unparented.
struct Rig {
    // References to the live transforms, so what a case does through them acts on the objects the
    // test measures afterwards.
    Transform& p;
    Transform& c;
    Transform& other;
};

struct TransformCase {
    const char* name;
    std::function<void(Rig&)> act;
    // This and the fields below all describe the child C, even in cases that change P or Other. An
    // empty rotation in the table stands for no turn.
    Vec3 expectLocalPosition;
    Vec3 expectPosition;
    Quat expectLocalRotation;
    Quat expectRotation;
    Vec3 expectLocalScale;
    Vec3 expectLossyScale;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

// Stays above the table, whose rows use it: globals in one file are initialised from top to
// bottom.
const Quat kZ90 = Quat::euler(0, 0, 90);

const TransformCase kTransformCases[] = {
    {"ChildAtParentOrigin", [](Rig&) {}, {0, 0, 0}, {10, 0, 0}, {}, kZ90, {1, 1, 1}, {2, 2, 2}},
    {"LocalOffsetIsTurnedAndScaledByTheParent",
     [](Rig& r) {
         // Scaled by 2 the offset is (2, 0, 0), turned 90° about z it is (0, 2, 0), and added to P
         // it gives (10, 2, 0).
         r.c.setLocalPosition({1, 0, 0});
     },
     {1, 0, 0},
     {10, 2, 0},
     {},
     kZ90,
     {1, 1, 1},
     {2, 2, 2}},
    {"WorldPositionSetThroughTheParent",
     [](Rig& r) {
         // Backwards through P: (10, 4, 1) less (10, 0, 0) is (0, 4, 1), turned back by 90° it is
         // (4, 0, 1), and halved it is (2, 0, 0.5).
         r.c.setPosition({10, 4, 1});
     },
     {2, 0, 0.5f},
     {10, 4, 1},
     {},
     kZ90,
     {1, 1, 1},
     {2, 2, 2}},
    {"LocalRotationAddsToTheParents",
     [](Rig& r) {
         r.c.setLocalEulerAngles({0, 0, 45});
     },
     {0, 0, 0},
     {10, 0, 0},
     Quat::euler(0, 0, 45),
     Quat::euler(0, 0, 135),
     {1, 1, 1},
     {2, 2, 2}},
    {"WorldRotationSetThroughTheParent",
     [](Rig& r) {
         // The parent already gives 90°, so a world angle of 30° needs a local one of 30 - 90 =
         // -60°.
         r.c.setEulerAngles({0, 0, 30});
     },
     {0, 0, 0},
     {10, 0, 0},
     Quat::euler(0, 0, -60),
     Quat::euler(0, 0, 30),
     {1, 1, 1},
     {2, 2, 2}},
    {"ScaleMultiplies",
     [](Rig& r) {
         r.c.setLocalScale({3, 1, 0.5f});
     },
     {0, 0, 0},
     {10, 0, 0},
     {},
     kZ90,
     {3, 1, 0.5f},
     {6, 2, 1}},
    {"ParentMovesTheChild",
     [](Rig& r) {
         // Only P changes after this line. The local offset stays (1, 0, 0), while the world
         // position becomes (2, 0, 0) + (0, 0, -2).
         r.c.setLocalPosition({1, 0, 0});
         r.p.setPosition({0, 0, -2});
         r.p.setLocalEulerAngles({0, 0, 0});
     },
     {1, 0, 0},
     {2, 0, -2},
     {},
     {},
     {1, 1, 1},
     {2, 2, 2}},
    {"ReparentingKeepsWorldValues",
     [](Rig& r) {
         r.other.setPosition({12, 4, 0});
         r.other.setEulerAngles({0, 0, 180});
         r.other.setLocalScale({4, 4, 4});
         // C keeps its world place (10, 0, 0). Seen from Other that is (-2, -4, 0), turned back by
         // 180° (2, 4, 0), and divided by 4 (0.5, 1, 0). The angle becomes 90 - 180 = -90° and the
         // scale 2 / 4 = 0.5.
         r.c.setParent(&r.other);
     },
     {0.5f, 1, 0},
     {10, 0, 0},
     Quat::euler(0, 0, -90),
     kZ90,
     {0.5f, 0.5f, 0.5f},
     {2, 2, 2}},
    {"ReparentingWithoutKeepingTakesTheLocalValues",
     [](Rig& r) {
         r.other.setPosition({12, 4, 0});
         r.c.setLocalPosition({1, 1, 1});
         // With false the local numbers are kept and the world values change: (12, 4, 0) + (1, 1,
         // 1) is (13, 5, 1), and P's turn and scale no longer count.
         r.c.setParent(&r.other, false);
     },
     {1, 1, 1},
     {13, 5, 1},
     {},
     {},
     {1, 1, 1},
     {1, 1, 1}},
    {"UnparentingKeepsWorldValues",
     [](Rig& r) {
         r.c.setLocalPosition({1, 0, 0});
         // Without a parent, local and world values are the same, so the old world values are
         // written into the local ones.
         r.c.setParent(nullptr);
     },
     {10, 2, 0},
     {10, 2, 0},
     kZ90,
     kZ90,
     {2, 2, 2},
     {2, 2, 2}},
    {"ParentingUnderOwnChildIsRefused",
     [](Rig& r) {
         r.c.setLocalPosition({1, 0, 0});
         // This would close a loop in the hierarchy. The call changes nothing, and C still has its
         // values under P.
         r.p.setParent(&r.c);
     },
     {1, 0, 0},
     {10, 2, 0},
     {},
     kZ90,
     {1, 1, 1},
     {2, 2, 2}},
    {"TranslateMovesInWorldSpace",
     [](Rig& r) {
         // The steps add up in world axes to (11, 3, 0). Relative to P that is (1, 3, 0), turned
         // back (3, -1, 0), and halved (1.5, -0.5, 0).
         r.c.translate({0, 3, 0});
         r.c.translate({1, 0, 0});
     },
     {1.5f, -0.5f, 0},
     {11, 3, 0},
     {},
     kZ90,
     {1, 1, 1},
     {2, 2, 2}},
    {"RotateTurnsAboutTheLocalAxes",
     [](Rig& r) {
         r.c.setLocalEulerAngles({90, 0, 0});
         // The new turn is multiplied on the right of the local rotation, so it goes about C's
         // own, already tilted z axis. The order matters because these two turns don't commute.
         r.c.rotate({0, 0, 90});
     },
     {0, 0, 0},
     {10, 0, 0},
     Quat::euler(90, 0, 0) * kZ90,
     kZ90* Quat::euler(90, 0, 0) * kZ90,
     {1, 1, 1},
     {2, 2, 2}},
};

class TransformRule : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformRule, LocalAndWorldValues) {
    const TransformCase& c = GetParam();
    eng::Engine engine;
    auto& p = GameObject::create("P")->transform();
    auto& child = GameObject::create("C")->transform();
    auto& other = GameObject::create("Other")->transform();
    p.setPosition({10, 0, 0});
    p.setRotation(kZ90);
    p.setLocalScale({2, 2, 2});
    // False lets C start at local (0, 0, 0) with scale 1, which puts it at P. Keeping its world
    // place at the origin would instead give a local position of (0, 5, 0).
    child.setParent(&p, false);
    Rig rig{p, child, other};
    c.act(rig);
    // The values are read after a full frame, so they must also hold once the engine has done its
    // own work.
    engine.runFrame(1.0f / 30);
    EXPECT_TRUE(near(child.localPosition(), c.expectLocalPosition)) << "local position";
    EXPECT_TRUE(near(child.position(), c.expectPosition)) << "position";
    EXPECT_TRUE(sameRotation(child.localRotation(), c.expectLocalRotation)) << "local rotation";
    EXPECT_TRUE(sameRotation(child.rotation(), c.expectRotation)) << "rotation";
    EXPECT_TRUE(near(child.localScale(), c.expectLocalScale)) << "local scale";
    EXPECT_TRUE(near(child.lossyScale(), c.expectLossyScale)) << "lossy scale";
    // Compared as rotations because different angle triples can describe the same turn.
    EXPECT_TRUE(sameRotation(Quat::euler(child.eulerAngles()), child.rotation()));
    EXPECT_TRUE(near(child.inverseTransformPoint(child.transformPoint({1, 2, 3})), {1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Scene, TransformRule, ::testing::ValuesIn(kTransformCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Transform, ChildrenAndDirectionsFollowTheHierarchy) {
    eng::Engine engine;
    auto* p = GameObject::create("P");
    auto* a = GameObject::create("A");
    auto* b = GameObject::create("B");
    a->transform().setParent(&p->transform());
    b->transform().setParent(&p->transform());
    b->setActive(false);
    ASSERT_EQ(p->transform().children().size(), 2u);
    EXPECT_EQ(p->transform().find("B"), &b->transform()) << "find sees inactive children";
    EXPECT_EQ(p->transform().find("Nope"), nullptr);
    // Moving A under B must also take it out of P's list, which the next check confirms.
    a->transform().setParent(&b->transform());
    EXPECT_EQ(p->transform().children(), std::vector<Transform*>{&b->transform()});
    EXPECT_EQ(a->transform().parent(), &b->transform());

    p->transform().setEulerAngles({0, 90, 0});
    // A has no turn of its own; the 90° about y reaches it from P through the inactive B. Forward
    // goes from +z to +x, and right from +x to -z.
    EXPECT_TRUE(near(a->transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(a->transform().right(), {0, 0, -1}));
    EXPECT_TRUE(near(a->transform().up(), {0, 1, 0}));

    GameObject::destroy(b);
    // Destruction waits for the frame, so P's list is checked only after it has run.
    engine.runFrame(1.0f / 30);
    EXPECT_TRUE(p->transform().children().empty()) << "destroyed children leave their parent";
}

} // namespace
