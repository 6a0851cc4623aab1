/*
 * Checks how scenes are registered by name and build index, requested, torn down and built, with
 * small scenes whose objects write the hooks they receive into a shared log. loadNow() changes the
 * scene at once, while loadScene() and reloadActiveScene() leave a request that runFrame() carries
 * out after the late updates. The table-driven test compares the order of the log lines; the tests
 * after it cover refusals, listeners and objects that outlive a change. In each test the Engine is
 * created first, then scenes are registered, then one is loaded.
 */
#include "engine/scene/SceneManager.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using eng::GameObject;
using eng::SceneManager;

namespace {

constexpr float kFrame = 1.0f / 30;

// What the menu controller does in its first update.
std::function<void()>& menuRequest() {
    // A function-local static gives the test body and the Menu's update hook one shared slot. It
    // holds something only between the moment the test fills it and the update that takes it out.
    static std::function<void()> request;
    return request;
}

void registerScenes() {
    SceneManager::registerScene("Menu-c#", 1, [] {
        recorded("Menu", {{"update", [](Recorder&) {
                               // Taking the request out before running it makes it a single shot.
                               // A Menu that is built again by a reload, or that stays after a
                               // refusal, finds the slot empty in its next update.
                               if (auto request = std::exchange(menuRequest(), nullptr)) {
                                   request();
                               }
                           }}});
    });
    SceneManager::registerScene("Game-c#", 11, [] { recorded("Game"); });
    // Music is the scene with a survivor: the root with its child Track is kept, Stage is not.
    // Leaving this scene must therefore disable and destroy Stage alone.
    SceneManager::registerScene("Music", 14, [] {
        auto* music = recorded("Music");
        recorded("Track", {}, music);
        GameObject::dontDestroyOnLoad(music);
        recorded("Stage");
    });
}

// One row of the loading test: the scene to start in, the request made there, the log lines up to
// the first one of the following frame, and the scene that must be active at the end.
struct SceneCase {
    const char* name;
    std::string first;
    std::function<void()> request;
    std::vector<std::string> expected;
    std::string expectScene;
    int expectIndex;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes the answer of loadScene() into the same log as the hooks. Its place there, before
// Menu.lateUpdate, proves that the answer comes at once while the old scene still finishes its
// frame.
void request(bool accepted) {
    note(accepted ? "accepted" : "refused");
}

// The lists fix the order of a change: late updates, then onDisable and onDestroy of the old
// objects, the building listener, awake and onEnable object by object, the loaded listener, and
// start only in the next frame. A refused request shows none of these, and the old Menu simply
// updates again in frame 2.
const SceneCase kSceneCases[] = {
    {"LoadByNameAtTheEndOfTheFrame",
     "Menu-c#",
     [] { request(SceneManager::loadScene("Game-c#")); },
     {"Menu.update", "accepted", "Menu.lateUpdate", "Menu.onDisable", "Menu.onDestroy", "building Game-c# 11",
      "Game.awake", "Game.onEnable", "loaded Game-c# 11", "frame 2", "Game.start"},
     "Game-c#",
     11},
    {"LoadByBuildIndex",
     "Menu-c#",
     [] { request(SceneManager::loadScene(11)); },
     {"Menu.update", "accepted", "Menu.lateUpdate", "Menu.onDisable", "Menu.onDestroy", "building Game-c# 11",
      "Game.awake", "Game.onEnable", "loaded Game-c# 11", "frame 2", "Game.start"},
     "Game-c#",
     11},
    {"ReloadBuildsTheActiveSceneAgain",
     "Menu-c#",
     [] { SceneManager::reloadActiveScene(); },
     {"Menu.update", "Menu.lateUpdate", "Menu.onDisable", "Menu.onDestroy", "building Menu-c# 1",
      "Menu.awake", "Menu.onEnable", "loaded Menu-c# 1", "frame 2", "Menu.start"},
     "Menu-c#",
     1},
    {"NamesAreExact",
     "Menu-c#",
     [] { request(SceneManager::loadScene("game-c#")); },
     {"Menu.update", "refused", "Menu.lateUpdate", "frame 2", "Menu.update"},
     "Menu-c#",
     1},
    {"UnknownIndexKeepsTheScene",
     "Menu-c#",
     [] { request(SceneManager::loadScene(4)); },
     {"Menu.update", "refused", "Menu.lateUpdate", "frame 2", "Menu.update"},
     "Menu-c#",
     1},
    {"LastRequestOfAFrameWins",
     "Menu-c#",
     [] {
         // Both requests are valid, so the second replaces the first and Game-c# must never be
         // built. The answers are not noted here, which is why the expected list has no
         // "accepted".
         SceneManager::loadScene("Game-c#");
         SceneManager::loadScene("Music");
     },
     {"Menu.update", "Menu.lateUpdate", "Menu.onDisable", "Menu.onDestroy", "building Music 14",
      "Music.awake", "Music.onEnable", "Track.awake", "Track.onEnable", "Stage.awake", "Stage.onEnable",
      "loaded Music 14", "frame 2", "Music.start"},
     "Music",
     14},
    {"SurvivorsKeepRunningWithTheirChildren",
     "Music",
     [] { SceneManager::loadScene("Game-c#"); },
     {"Music.start", "Track.start", "Stage.start", "Music.update", "Track.update", "Stage.update",
      "Music.lateUpdate", "Track.lateUpdate", "Stage.lateUpdate", "Stage.onDisable", "Stage.onDestroy",
      "building Game-c# 11", "Game.awake", "Game.onEnable", "loaded Game-c# 11", "frame 2", "Game.start"},
     "Game-c#",
     11},
};

class SceneRule : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneRule, Loading) {
    const SceneCase& c = GetParam();
    eng::Engine engine;
    registerScenes();
    ASSERT_TRUE(SceneManager::loadNow(c.first));
    // The listeners are added after the first scene is in place, so they report only the change
    // under test.
    SceneManager::addSceneLoadedListener(
        [](const std::string& name, int index) { note("loaded " + name + " " + std::to_string(index)); });
    // after the old scene is gone, before the new one's first object wakes
    SceneManager::addSceneBuildingListener(
        [](const std::string& name, int index) { note("building " + name + " " + std::to_string(index)); });
    eng::Log::clear();
    hookLog().clear();
    // The Menu makes its request from inside an update, so it needs a frame to start in first.
    // Music has no such hook: its request is made before the frame, whose start and update lines
    // therefore belong to the expected list.
    if (c.first == "Menu-c#") {
        engine.runFrame(kFrame); // the menu starts; its next update makes the request
        hookLog().clear();
        // Filled only after the start frame. Set any earlier, the request would already be used up
        // in that frame and the lines compared below would miss it.
        menuRequest() = c.request;
    } else {
        c.request();
    }
    engine.runFrame(kFrame);
    note("frame 2");
    engine.runFrame(kFrame);
    // of the second frame only its first line: it shows which scene runs there
    std::vector<std::string> seen;
    for (const auto& line : hookLog()) {
        // Fixed updates are dropped, so the expected lists do not depend on how many of them fall
        // into a frame.
        if (line.find(".fixedUpdate") != std::string::npos) {
            continue;
        }
        seen.push_back(line);
        // The size check keeps the index from going below zero. Once "Game.start" has been added
        // behind "frame 2", the last line but one is the marker and the loop stops.
        if (seen.size() >= 2 && seen[seen.size() - 2] == "frame 2") {
            break;
        }
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(SceneManager::activeSceneName(), c.expectScene);
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), c.expectIndex);
    // Holds for both outcomes: a load that was carried out and a request that was refused leave
    // nothing waiting.
    EXPECT_FALSE(SceneManager::hasPendingLoad());
}

// The case name becomes the last part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Scene, SceneRule, ::testing::ValuesIn(kSceneCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(SceneManager, UnregisteredNamesLogAClearErrorAndKeepTheScene) {
    eng::Engine engine;
    registerScenes();
    SceneManager::loadNow("Menu-c#");
    // The pointer is compared after each refusal: finding some object called Menu would not tell a
    // kept scene from one that was built again.
    auto* menu = GameObject::find("Menu");
    eng::Log::clear();
    EXPECT_FALSE(SceneManager::loadScene("Shop-c#"));
    EXPECT_FALSE(SceneManager::loadScene(99));
    EXPECT_FALSE(SceneManager::hasPendingLoad());
    EXPECT_TRUE(eng::Log::contains("Scene 'Shop-c#' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(eng::Log::contains(
        "Scene with build index 99 couldn't be loaded because it is not in the build list"));
    // A wrongly accepted request would take effect only at the end of a frame, so one has to run
    // before the Menu is looked up.
    engine.runFrame(kFrame);
    EXPECT_EQ(GameObject::find("Menu"), menu);
    EXPECT_FALSE(SceneManager::loadNow("Shop-c#"));
    EXPECT_EQ(GameObject::find("Menu"), menu) << "a refused direct load keeps the scene too";
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu-c#");
}

TEST(SceneManager, RegistryAndListeners) {
    eng::Engine engine;
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    registerScenes();
    EXPECT_TRUE(SceneManager::isRegistered("Game-c#"));
    // "Game" is the name of an object in that scene, not the name the scene is registered under.
    EXPECT_FALSE(SceneManager::isRegistered("Game"));
    EXPECT_EQ(SceneManager::sceneNameAt(11), "Game-c#");
    EXPECT_EQ(SceneManager::sceneNameAt(12), "");

    std::vector<std::string> heard;
    int kept = SceneManager::addSceneLoadedListener([&](const std::string& name, int index) {
        heard.push_back("kept " + name + " " + std::to_string(index));
    });
    int removed = SceneManager::addSceneLoadedListener(
        [&](const std::string& name, int) { heard.push_back("removed " + name); });
    EXPECT_NE(kept, removed);
    SceneManager::loadNow("Game-c#");
    // Removal goes by the number returned on adding. The direct load before it reaches both
    // listeners in the order they were added; the deferred load after it reaches only the one that
    // is left.
    SceneManager::removeSceneLoadedListener(removed);
    SceneManager::loadScene("Menu-c#");
    engine.runFrame(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept Game-c# 11", "removed Game-c#", "kept Menu-c# 1"}));
}

TEST(SceneManager, DontDestroyOnLoadOnAChildKeepsItsWholeTree) {
    eng::Engine engine;
    SceneManager::registerScene("A", 0, [] {
        auto* root = GameObject::create("Root");
        auto* child = GameObject::create("Child");
        child->transform().setParent(&root->transform());
        // Called on the child, yet Root must survive too: the mark has to reach the top of the
        // tree, or destroying Root would take Child with it.
        GameObject::dontDestroyOnLoad(child);
        GameObject::create("Other");
    });
    // B creates nothing, so whatever is found after changing to it must have come over from A.
    SceneManager::registerScene("B", 1, [] {});
    SceneManager::loadNow("A");
    EXPECT_TRUE(GameObject::find("Other") && !GameObject::find("Other")->survivesSceneChange());
    SceneManager::loadScene("B");
    engine.runFrame(kFrame);
    ASSERT_NE(GameObject::find("Child"), nullptr);
    EXPECT_EQ(GameObject::find("Child")->transform().parent(), &GameObject::find("Root")->transform());
    EXPECT_EQ(GameObject::find("Other"), nullptr);
    // A second change, this time a reload, shows that the mark is not used up by the first one.
    SceneManager::reloadActiveScene();
    engine.runFrame(kFrame);
    EXPECT_NE(GameObject::find("Root"), nullptr) << "survivors outlive every later load";
}

} // namespace
