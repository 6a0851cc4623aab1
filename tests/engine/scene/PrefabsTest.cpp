/*
 * Checks how prefabs are turned into live objects: when the hooks of a copy run, where the copy
 * stands and what happens with an unknown name. The table cases register a "Card" factory, act on
 * it and compare the hook log, which also holds notes written by the factory and by the case, so
 * that the order of building, waking and returning is visible in one list. Two separate tests look
 * at placement, tags and the rule for when a given position replaces the one set by the factory.
 * Registrations are shared between tests, so tests that register names clear them before and
 * after.
 */
#include "engine/scene/Prefabs.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/MathExpect.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using eng::GameObject;
using eng::Prefabs;
using eng::Quat;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.0f / 30;

// "Card": a root with a child, each with a recorder; the root's awake reports whether it sees
// the child and where it stands.
GameObject* buildCard() {
    // The position is cut to a whole number to keep the log line short, so cases should use whole
    // x values: {7, 0, 0} gives "sees Label at 7".
    auto* root = recorded("Card", {{"awake", [](Recorder& r) {
                                        auto* label = r.transform().find("Label");
                                        Vec3 at = r.transform().position();
                                        note(std::string(label ? "sees Label" : "misses Label") + " at " +
                                             std::to_string(static_cast<int>(at.x)));
                                    }}});
    recorded("Label", {}, root);
    // Marks the end of the factory. Any awake of the copy must come after this line, once both
    // objects exist.
    note("built");
    return root;
}

struct PrefabCase {
    const char* name;
    // Receives the engine so that a case can run frames itself; cases that look only at
    // instantiation ignore it.
    std::function<void(eng::Engine&)> act;
    std::vector<std::string> expected;
};

void PrintTo(const PrefabCase& c, std::ostream* os) {
    *os << c.name;
}

const PrefabCase kPrefabCases[] = {
    {"HooksRunOnceTheWholeCopyExists",
     [](eng::Engine&) {
         // Awake already reports x = 7, so the copy is placed before its hooks run. "returned"
         // comes last because outside a scene build the copy is fully awake when the call ends.
         Prefabs::instantiate("Card", {7, 0, 0});
         note("returned");
     },
     {"built", "Card.awake", "sees Label at 7", "Card.onEnable", "Label.awake", "Label.onEnable",
      "returned"}},
    {"EachCopyIsNew",
     [](eng::Engine& engine) {
         auto* first = Prefabs::instantiate("Card", {1, 0, 0});
         auto* second = Prefabs::instantiate("Card", {2, 0, 0});
         // The child count shows that the second Label did not end up under the first Card.
         note(first != second && first->transform().children().size() == 1 ? "two copies" : "one copy");
         engine.runFrame(kFrame);
     },
     {"built",          "Card.awake",      "sees Label at 1",  "Card.onEnable",   "Label.awake",
      "Label.onEnable", "built",           "Card.awake",       "sees Label at 2", "Card.onEnable",
      "Label.awake",    "Label.onEnable",  "two copies",       "Card.start",      "Label.start",
      "Card.start",     "Label.start",     "Card.update",      "Label.update",    "Card.update",
      "Label.update",   "Card.lateUpdate", "Label.lateUpdate", "Card.lateUpdate", "Label.lateUpdate"}},
    {"InstantiatedDuringAFrameWakesBeforeReturning",
     [](eng::Engine& engine) {
         // The copy made inside start wakes before the call returns, but it gets no start or
         // update in this frame; the Spawner simply goes on with its own.
         recorded("Spawner", {{"start", [](Recorder&) {
                                   Prefabs::instantiate("Card", {3, 0, 0});
                                   note("returned");
                               }}});
         engine.runFrame(kFrame);
     },
     {"Spawner.awake", "Spawner.onEnable", "Spawner.start", "built", "Card.awake", "sees Label at 3",
      "Card.onEnable", "Label.awake", "Label.onEnable", "returned", "Spawner.update", "Spawner.lateUpdate"}},
    {"InstantiatedDuringASceneBuildWaitsForTheBuild",
     [](eng::Engine&) {
         // While a scene is being built, waking is put off until the builder returns. "returned"
         // therefore comes before Card.awake, and the objects then wake in the order they were
         // made, with Later last.
         eng::SceneManager::registerScene("Board", 1, [] {
             Prefabs::instantiate("Card", {4, 0, 0});
             note("returned");
             recorded("Later");
         });
         eng::SceneManager::loadNow("Board");
     },
     {"built", "returned", "Card.awake", "sees Label at 4", "Card.onEnable", "Label.awake", "Label.onEnable",
      "Later.awake", "Later.onEnable"}},
    {"InactiveTemplateStaysAsleep",
     [](eng::Engine& engine) {
         Prefabs::registerPrefab("Sleeper", [] {
             auto* object = recorded("Sleeper");
             // Switched off inside the factory, before anything could wake. The frame below leaves
             // it asleep, and activating it gives awake and onEnable at once.
             object->setActive(false);
             return object;
         });
         auto* copy = Prefabs::instantiate("Sleeper");
         engine.runFrame(kFrame);
         note("activating");
         copy->setActive(true);
     },
     {"activating", "Sleeper.awake", "Sleeper.onEnable"}},
    {"UnknownNameGivesNothing",
     [](eng::Engine&) {
         // An unknown name yields null and a log entry, not an exception. The test empties the
         // engine log before the case, so the message must come from this call.
         note(Prefabs::instantiate("Nope") ? "made" : "none");
         note(eng::Log::contains("Prefab 'Nope' is not registered") ? "logged" : "silent");
     },
     {"none", "logged"}},
};

class PrefabRule : public ::testing::TestWithParam<PrefabCase> {};

TEST_P(PrefabRule, Instantiation) {
    const PrefabCase& c = GetParam();
    eng::Engine engine;
    Prefabs::clear();
    Prefabs::registerPrefab("Card", buildCard);
    eng::Log::clear();
    hookLog().clear();
    // The hook log was emptied just above, so the list starts with the first thing the case does.
    c.act(engine);
    std::vector<std::string> seen;
    for (const auto& line : hookLog()) {
        // Fixed steps are left out because their number depends on the time rules and not on
        // prefabs.
        if (line.find(".fixedUpdate") == std::string::npos) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, c.expected);
    Prefabs::clear();
}

INSTANTIATE_TEST_SUITE_P(Scene, PrefabRule, ::testing::ValuesIn(kPrefabCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Prefabs, PlacesTheCopyAndKeepsTheTemplate) {
    eng::Engine engine;
    Prefabs::clear();
    Prefabs::registerPrefab("Banner", [] {
        auto* root = GameObject::create("Banner", "banner");
        auto* text = GameObject::create("Text");
        // The parent is set before the local position, so {0, 1, 0} is an offset from the banner
        // and not a world position.
        text->transform().setParent(&root->transform());
        text->transform().setLocalPosition({0, 1, 0});
        return root;
    });
    EXPECT_TRUE(Prefabs::isRegistered("Banner"));
    // Names are matched with case; "banner" is the tag and not a registered name.
    EXPECT_FALSE(Prefabs::isRegistered("banner"));
    auto* copy = Prefabs::instantiate("Banner", {0, 0, -2}, Quat::euler(0, 0, 90));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "banner");
    EXPECT_TRUE(near(copy->transform().position(), {0, 0, -2}));
    // The quarter turn about z takes the local offset (0, 1, 0) to (-1, 0, 0). Added to the root
    // at (0, 0, -2), that gives (-1, 0, -2).
    EXPECT_TRUE(near(copy->transform().find("Text")->position(), {-1, 0, -2}));
    // A count of one means that registering left no tagged object of its own in the world. The
    // second copy below raises it to two.
    EXPECT_EQ(GameObject::findGameObjectsWithTag("banner").size(), 1u);
    Prefabs::instantiate("Banner");
    EXPECT_EQ(GameObject::findGameObjectsWithTag("banner").size(), 2u);
    Prefabs::clear();
    EXPECT_FALSE(Prefabs::isRegistered("Banner"));
}

TEST(Prefabs, KeepsTheFactorysPlacementUnlessGivenOne) {
    eng::Engine engine;
    auto factory = [] {
        auto* banner = GameObject::create("Banner");
        banner->transform().setPosition({0, 1, -2});
        banner->transform().setEulerAngles({0, 0, 90});
        return banner;
    };
    // With no position given, the placement set inside the factory is kept.
    auto* asBuilt = Prefabs::instantiate(factory);
    EXPECT_TRUE(near(asBuilt->transform().position(), {0, 1, -2}));
    EXPECT_TRUE(sameRotation(asBuilt->transform().rotation(), Quat::euler(0, 0, 90)));
    auto* placed = Prefabs::instantiate(factory, {4, 0, -2}, Quat::euler(0, 0, -90));
    EXPECT_TRUE(near(placed->transform().position(), {4, 0, -2}));
    EXPECT_TRUE(sameRotation(placed->transform().rotation(), Quat::euler(0, 0, -90)));
    // An empty position still counts as given. It moves the copy to the origin, and the rotation
    // falls back to identity as well, so the factory's 90 degrees are lost too.
    auto* atOrigin = Prefabs::instantiate(factory, {});
    EXPECT_TRUE(near(atOrigin->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(sameRotation(atOrigin->transform().rotation(), Quat::identity()));
}

} // namespace
