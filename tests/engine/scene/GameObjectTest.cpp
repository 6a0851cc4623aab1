/*
 * Checks how GameObject lookups and active state behave, mostly through two tables of cases run as
 * parameterized tests. Each test starts its own Engine before it creates objects. A lookup case
 * then changes a fixed set of objects, searches by name and by tag, runs one frame and searches
 * again. An active-state case changes a three-level hierarchy and compares flags and the exact
 * order of hooks. Those hooks arrive through the log in HookRecorder.h, which all tests in the
 * process share, so it has to be emptied before the part being measured.
 */
#include "engine/scene/GameObject.h"
#include "engine/app/Engine.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using eng::GameObject;

namespace {

constexpr float kFrame = 1.0f / 30;

// Root (tag Team) > Child (Team); Hidden (Team, inactive) > UnderHidden (Team); Loner (Untagged).
struct Objects {
    GameObject* root;
    GameObject* child;
    GameObject* hidden;
    GameObject* underHidden;
    GameObject* loner;
};

// The order of the create calls matters: the expected tag lists follow it, so Root comes before
// Child, then Hidden, UnderHidden and Loner. Moving a call changes the expected results of several
// cases.
Objects buildObjects() {
    Objects o{};
    o.root = GameObject::create("Root", "Team");
    o.child = GameObject::create("Child", "Team");
    o.child->transform().setParent(&o.root->transform());
    o.hidden = GameObject::create("Hidden", "Team");
    o.underHidden = GameObject::create("UnderHidden", "Team");
    o.underHidden->transform().setParent(&o.hidden->transform());
    // Only Hidden's own flag is cleared. UnderHidden keeps its flag set and is inactive only
    // through its parent, so reactivating Hidden or detaching UnderHidden is enough to make it
    // findable.
    o.hidden->setActive(false);
    o.loner = GameObject::create("Loner");
    return o;
}

std::string nameOf(const GameObject* object) {
    return object ? object->name() : "<none>";
}

// Keeps the order of the input, which makes the comparisons against expected lists check order as
// well as content. Entries must not be null.
std::vector<std::string> namesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (auto* object : objects) {
        names.push_back(object->name());
    }
    return names;
}

// One row drives two independent searches, one by name and one by tag, so the two expected objects
// need not be the same.
struct LookupCase {
    const char* name;
    std::function<void(Objects&)> act;
    std::string findName;
    std::string expectFound;
    std::string tag;
    std::string expectFirstWithTag;
    std::vector<std::string> expectAllWithTag;
};

// GoogleTest finds this overload through the argument's type and prints the case name for a
// parameter in its output, not a dump of the struct's bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

// The first field becomes part of the test name, so it must be unique in this table and contain
// only characters GoogleTest accepts there.
const LookupCase kLookupCases[] = {
    {"ActiveRootByName", [](Objects&) {}, "Root", "Root", "Team", "Root", {"Root", "Child"}},
    {"ActiveChildByName", [](Objects&) {}, "Child", "Child", "Untagged", "Loner", {"Loner"}},
    {"InactiveObjectIsNotFound", [](Objects&) {}, "Hidden", "<none>", "Team", "Root", {"Root", "Child"}},
    {"ChildOfInactiveParentIsNotFound",
     [](Objects&) {},
     "UnderHidden",
     "<none>",
     "Team",
     "Root",
     {"Root", "Child"}},
    {"NamesAreExact", [](Objects&) {}, "root", "<none>", "team", "<none>", {}},
    {"UnknownName", [](Objects&) {}, "Nobody", "<none>", "Nobody", "<none>", {}},
    {"DeactivatedParentHidesItsChildren",
     [](Objects& o) { o.root->setActive(false); },
     "Child",
     "<none>",
     "Team",
     "<none>",
     {}},
    {"DeactivatedChildOnly",
     [](Objects& o) { o.child->setActive(false); },
     "Root",
     "Root",
     "Team",
     "Root",
     {"Root"}},
    {"ReactivatedObjectsAreFoundAgain",
     [](Objects& o) { o.hidden->setActive(true); },
     "UnderHidden",
     "UnderHidden",
     "Team",
     "Root",
     {"Root", "Child", "Hidden", "UnderHidden"}},
    {"RenamedAndRetagged",
     [](Objects& o) {
         o.loner->setName("Ball");
         o.loner->setTag("ball");
     },
     "Ball",
     "Ball",
     "ball",
     "Ball",
     {"Ball"}},
    {"RetaggedObjectKeepsItsPlaceInCreationOrder",
     [](Objects& o) {
         // Root leaves Team, Loner joins, then Root returns last. Listing by order of tagging
         // would give Child, Loner, Root; the expected Root, Child, Loner shows that creation
         // order decides.
         o.root->setTag("Solo");
         o.loner->setTag("Team");
         o.root->setTag("Team");
     },
     "Root",
     "Root",
     "Team",
     "Root",
     {"Root", "Child", "Loner"}},
    {"RetaggedObjectLeavesItsOldTag",
     [](Objects& o) { o.root->setTag("Solo"); },
     "Root",
     "Root",
     "Team",
     "Child",
     {"Child"}},
    {"OldNameIsGoneAfterRename",
     [](Objects& o) { o.loner->setName("Ball"); },
     "Loner",
     "<none>",
     "Untagged",
     "Ball",
     {"Ball"}},
    {"MovedUnderInactiveParent",
     [](Objects& o) { o.loner->transform().setParent(&o.hidden->transform()); },
     "Loner",
     "<none>",
     "Untagged",
     "<none>",
     {}},
    {"MovedOutFromInactiveParent",
     [](Objects& o) { o.underHidden->transform().setParent(nullptr); },
     "UnderHidden",
     "UnderHidden",
     "Team",
     "Root",
     {"Root", "Child", "UnderHidden"}},
    {"FirstByCreationOrder",
     [](Objects&) {
         // Adds a second object with the same name and tag. The tag list keeps both Roots, with
         // the new one after Child, while Hidden and UnderHidden are still skipped.
         GameObject::create("Root", "Team");
         GameObject::create("Late", "Team");
     },
     "Root",
     "Root",
     "Team",
     "Root",
     {"Root", "Child", "Root", "Late"}},
};

class GameObjectLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(GameObjectLookup, SeesActiveObjectsOnly) {
    const LookupCase& c = GetParam();
    eng::Engine engine;
    Objects objects = buildObjects();
    c.act(objects);
    EXPECT_EQ(nameOf(GameObject::find(c.findName)), c.expectFound);
    EXPECT_EQ(nameOf(GameObject::findWithTag(c.tag)), c.expectFirstWithTag);
    EXPECT_EQ(namesOf(GameObject::findGameObjectsWithTag(c.tag)), c.expectAllWithTag);
    // lookups are the same after a frame has run
    engine.runFrame(kFrame);
    EXPECT_EQ(nameOf(GameObject::find(c.findName)), c.expectFound);
    EXPECT_EQ(namesOf(GameObject::findGameObjectsWithTag(c.tag)), c.expectAllWithTag);
}

INSTANTIATE_TEST_SUITE_P(Objects, GameObjectLookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(GameObject, DefaultsAndTagComparison) {
    eng::Engine engine;
    auto* plain = GameObject::create("Plain");
    EXPECT_EQ(plain->name(), "Plain");
    EXPECT_EQ(plain->tag(), "Untagged");
    EXPECT_TRUE(plain->compareTag("Untagged"));
    // Differs from the default tag only in the case of its first letter, so tag comparison has to
    // be case-sensitive.
    EXPECT_FALSE(plain->compareTag("untagged"));
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_TRUE(plain->activeInHierarchy());
    // Two objects may share a name; the id is what tells them apart.
    EXPECT_NE(GameObject::create("Plain")->id(), plain->id());
}

TEST(GameObject, DestroyedObjectLeavesTheLookupsAtTheEndOfTheFrame) {
    eng::Engine engine;
    auto* doomed = GameObject::create("Doomed", "Team");
    GameObject::create("Kept", "Team");
    GameObject::destroy(doomed);
    // The pointer is read only before the frame runs. After that the test relies on lookups alone,
    // since the object's lifetime ends with the frame.
    EXPECT_TRUE(doomed->isDestroyed());
    EXPECT_EQ(nameOf(GameObject::find("Doomed")), "Doomed") << "the object lives until the end of the frame";
    engine.runFrame(kFrame);
    EXPECT_EQ(GameObject::find("Doomed"), nullptr);
    EXPECT_EQ(namesOf(GameObject::findGameObjectsWithTag("Team")), std::vector<std::string>{"Kept"});
}

// Active state down a hierarchy P > C > G, and the enable/disable hooks it causes.
struct ActiveCase {
    const char* name;
    std::function<void(GameObject& p, GameObject& c, GameObject& g, GameObject& outside)> act;
    // Each object's own flag, which changes only through setActive on that object and not through
    // its parents.
    std::vector<bool> expectSelf;    // P, C, G
    // True only when the object and all its ancestors are active. The same values are expected
    // from the Recorder's isActiveAndEnabled.
    std::vector<bool> expectInScene; // P, C, G
    std::vector<std::string> expectHooks;
};

void PrintTo(const ActiveCase& c, std::ostream* os) {
    *os << c.name;
}

const ActiveCase kActiveCases[] = {
    {"AllActive", [](auto&, auto&, auto&, auto&) {}, {true, true, true}, {true, true, true}, {}},
    {"ParentOff",
     [](GameObject& p, auto&, auto&, auto&) { p.setActive(false); },
     {false, true, true},
     {false, false, false},
     {"P.onDisable", "C.onDisable", "G.onDisable"}},
    {"MiddleOff",
     [](auto&, GameObject& c, auto&, auto&) { c.setActive(false); },
     {true, false, true},
     {true, false, false},
     {"C.onDisable", "G.onDisable"}},
    {"MiddleOffThenParentOff",
     [](GameObject& p, GameObject& c, auto&, auto&) {
         c.setActive(false);
         p.setActive(false);
     },
     {false, false, true},
     {false, false, false},
     {"C.onDisable", "G.onDisable", "P.onDisable"}},
    {"ParentBackOnKeepsOwnInactiveChildOff",
     [](GameObject& p, GameObject& c, auto&, auto&) {
         // Switching C off logs C and G. Switching P off then logs P alone, because the other two
         // are already inactive. Switching P on again enables P only, as C's own flag still blocks
         // C and G.
         c.setActive(false);
         p.setActive(false);
         p.setActive(true);
     },
     {true, false, true},
     {true, false, false},
     {"C.onDisable", "G.onDisable", "P.onDisable", "P.onEnable"}},
    {"OffAndOnAgain",
     [](GameObject& p, auto&, auto&, auto&) {
         p.setActive(false);
         p.setActive(true);
     },
     {true, true, true},
     {true, true, true},
     {"P.onDisable", "C.onDisable", "G.onDisable", "P.onEnable", "C.onEnable", "G.onEnable"}},
    {"SettingTheSameStateTwiceIsSilent",
     [](GameObject& p, auto&, auto&, auto&) {
         // P starts active, so the first call changes nothing, and neither does the third. Only
         // the middle call produces hooks.
         p.setActive(true);
         p.setActive(false);
         p.setActive(false);
     },
     {false, true, true},
     {false, false, false},
     {"P.onDisable", "C.onDisable", "G.onDisable"}},
    {"MovedUnderInactiveObject",
     [](auto&, GameObject& c, auto&, GameObject& outside) {
         // Moving C under an inactive object disables C and then G, though their own flags stay
         // true. P is untouched and logs nothing.
         outside.setActive(false);
         c.transform().setParent(&outside.transform());
     },
     {true, true, true},
     {true, false, false},
     {"Outside.onDisable", "C.onDisable", "G.onDisable"}},
    {"MovedOutFromInactiveObject",
     [](GameObject& p, GameObject& c, auto&, auto&) {
         // The reverse move: C and G go off with P, then come back on as soon as C becomes a root,
         // while P stays off.
         p.setActive(false);
         c.transform().setParent(nullptr);
     },
     {false, true, true},
     {false, true, true},
     {"P.onDisable", "C.onDisable", "G.onDisable", "C.onEnable", "G.onEnable"}},
};

class GameObjectActive : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(GameObjectActive, FollowsTheParents) {
    const ActiveCase& c = GetParam();
    eng::Engine engine;
    auto* p = recorded("P");
    auto* child = recorded("C", {}, p);
    auto* g = recorded("G", {}, child);
    auto* outside = recorded("Outside");
    // Must come after the setup and before the action, so that hooks logged by earlier tests or
    // while building the objects don't count.
    hookLog().clear();
    c.act(*p, *child, *g, *outside);
    // Same order as the P, C, G entries of the expected vectors. Both are indexed without a bounds
    // check, so every case has to supply three values.
    std::vector<GameObject*> chain{p, child, g};
    for (size_t i = 0; i < chain.size(); ++i) {
        SCOPED_TRACE(chain[i]->name());
        EXPECT_EQ(chain[i]->activeSelf(), c.expectSelf[i]);
        EXPECT_EQ(chain[i]->activeInHierarchy(), c.expectInScene[i]);
        EXPECT_EQ(chain[i]->getComponent<Recorder>()->isActiveAndEnabled(), c.expectInScene[i]);
    }
    // No frame has been run, so the expected hooks must fire inside setActive and setParent
    // themselves.
    EXPECT_EQ(hookLog(), c.expectHooks);
}

INSTANTIATE_TEST_SUITE_P(Objects, GameObjectActive, ::testing::ValuesIn(kActiveCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

} // namespace
