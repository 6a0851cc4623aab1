/*
 * Plays small scenes through a real engine and compares the exact order of hook calls with a
 * written list. A table row supplies a scene builder, a number of frames and an optional step to
 * run after a frame; the test loads the scene, runs the frames and reads back the shared hook log.
 * That log is one global list, filled by the recorders and by plain notes, so it has to be emptied
 * before the load. The expected lists follow the order of work in a frame: pending starts,
 * updates, late updates, then the destructions asked for during it.
 */
#include "engine/app/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using eng::GameObject;

namespace {

// Dereferences without a check, so the object must be live and must carry a Recorder. Inactive
// objects are found as well, because named() goes through all live objects.
Recorder& recorderOf(const std::string& name) {
    return *named(name)->getComponent<Recorder>();
}

struct LifecycleCase {
    const char* name;
    std::function<void()> build; // runs as the scene's builder
    int frames;
    // Called once the frame's own hooks are done, with frame counted from 1. What it triggers is
    // logged before the next frame mark, so it reads as part of the frame just run. It may be left
    // empty.
    std::function<void(int frame)> afterFrame;
    std::vector<std::string> expected; // fixed steps left out: the time rules pin those
};

// GoogleTest finds this overload by argument type and prints the case name when a case fails,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

const LifecycleCase kLifecycleCases[] = {
    {"BuildWakesEveryObjectOnceTheWholeSceneExists",
     [] {
         // B does not exist yet when this line runs. "A sees B" can appear only if awake is held
         // back until the builder has returned.
         recorded("A",
                  {{"awake", [](Recorder&) { note(GameObject::find("B") ? "A sees B" : "A misses B"); }}});
         recorded("B");
     },
     1,
     {},
     {"A.awake", "A sees B", "A.onEnable", "B.awake", "B.onEnable", "frame 1", "A.start", "B.start",
      "A.update", "B.update", "A.lateUpdate", "B.lateUpdate"}},
    {"StartRunsOnceBeforeTheFirstUpdate",
     [] { recorded("A"); },
     2,
     {},
     {"A.awake", "A.onEnable", "frame 1", "A.start", "A.update", "A.lateUpdate", "frame 2", "A.update",
      "A.lateUpdate"}},
    {"InactiveObjectWakesWhenActivated",
     [] { recorded("A")->setActive(false); },
     2,
     [](int frame) {
         if (frame == 1) {
             named("A")->setActive(true);
         }
     },
     {"frame 1", "A.awake", "A.onEnable", "frame 2", "A.start", "A.update", "A.lateUpdate"}},
    {"ObjectUnderInactiveParentWakesWithTheParent",
     [] {
         auto* p = recorded("P");
         recorded("C", {}, p);
         // The child is attached before the parent is switched off, and neither has woken by then.
         // C stays active itself, so activating P is enough to wake both, parent first.
         p->setActive(false);
     },
     1,
     [](int) { named("P")->setActive(true); },
     {"frame 1", "P.awake", "P.onEnable", "C.awake", "C.onEnable"}},
    {"DisabledBehaviourIsAwokenButNotEnabled",
     [] { recorded("A")->getComponent<Recorder>()->setEnabled(false); },
     2,
     [](int frame) {
         if (frame == 1) {
             // Awake has already run during the load. Enabling after frame 1 gives onEnable at
             // once, while start waits for frame 2.
             recorderOf("A").setEnabled(true);
         }
     },
     {"A.awake", "frame 1", "A.onEnable", "frame 2", "A.start", "A.update", "A.lateUpdate"}},
    {"AwakeMayDeactivateItsObject",
     [] {
         // Switching the object off inside awake means onEnable never follows, and so no
         // onDisable, start or update either.
         recorded("A", {{"awake", [](Recorder& r) { r.gameObject().setActive(false); }}});
     },
     1,
     {},
     {"A.awake", "frame 1"}},
    {"DeactivationAndReactivation",
     [] { recorded("A"); },
     3,
     [](int frame) { named("A")->setActive(frame == 2); },
     {"A.awake", "A.onEnable", "frame 1", "A.start", "A.update", "A.lateUpdate", "A.onDisable", "frame 2",
      "A.onEnable", "frame 3", "A.update", "A.lateUpdate", "A.onDisable"}},
    {"DisablingStopsTheFrameHooks",
     [] { recorded("A"); },
     3,
     [](int frame) { recorderOf("A").setEnabled(frame == 2); },
     {"A.awake", "A.onEnable", "frame 1", "A.start", "A.update", "A.lateUpdate", "A.onDisable", "frame 2",
      "A.onEnable", "frame 3", "A.update", "A.lateUpdate", "A.onDisable"}},
    {"DestroyIsDeferredToTheEndOfTheFrame",
     [] {
         // B is destroyed before its turn to update, so it gets neither update nor lateUpdate, yet
         // named() still finds it until the frame ends. In frame 2 the lookup gives null, and the
         // same call then passes null to destroy.
         recorded("A", {{"update", [](Recorder&) {
                             GameObject::destroy(named("B"));
                             note(named("B") ? "B still exists" : "B is gone");
                         }}});
         recorded("B");
         recorded("C");
     },
     2,
     {},
     {"A.awake",  "A.onEnable",   "B.awake",      "B.onEnable",   "C.awake",     "C.onEnable",
      "frame 1",  "A.start",      "B.start",      "C.start",      "A.update",    "B still exists",
      "C.update", "A.lateUpdate", "C.lateUpdate", "B.onDisable",  "B.onDestroy", "frame 2",
      "A.update", "B is gone",    "C.update",     "A.lateUpdate", "C.lateUpdate"}},
    {"DestroyingAParentEndsItsChildren",
     [] {
         auto* p = recorded("P");
         auto* c = recorded("C", {}, p);
         // Off is inactive before the scene wakes, so it never has an awake. It then ends without
         // onDisable or onDestroy, which is why it is absent from the expected lines.
         recorded("Off", {}, c)->setActive(false);
     },
     2,
     [](int frame) {
         if (frame == 1) {
             // Asked for between frames, so the hooks appear under "frame 2". P and C get no
             // further update there.
             GameObject::destroy(named("P"));
         }
     },
     {"P.awake", "P.onEnable", "C.awake", "C.onEnable", "frame 1", "P.start", "C.start", "P.update",
      "C.update", "P.lateUpdate", "C.lateUpdate", "frame 2", "P.onDisable", "P.onDestroy", "C.onDisable",
      "C.onDestroy"}},
    {"DestroyingAnInactiveObjectOnlyEndsIt",
     [] { recorded("A"); },
     2,
     [](int frame) {
         if (frame == 1) {
             // Deactivating logs onDisable immediately. The destruction carried out in frame 2
             // therefore adds onDestroy alone.
             named("A")->setActive(false);
             GameObject::destroy(named("A"));
         }
     },
     {"A.awake", "A.onEnable", "frame 1", "A.start", "A.update", "A.lateUpdate", "A.onDisable", "frame 2",
      "A.onDestroy"}},
    {"ComponentAddedToALiveObjectWakesAtOnce",
     [] { GameObject::create("A"); },
     2,
     [](int frame) {
         if (frame == 1) {
             // The "added" note comes after both hooks in the expected list, which shows that they
             // run inside addComponent.
             named("A")->addComponent<Recorder>();
             note("added");
         }
     },
     {"frame 1", "A.awake", "A.onEnable", "added", "frame 2", "A.start", "A.update", "A.lateUpdate"}},
    {"ObjectCreatedInUpdateStartsOnTheNextFrame",
     [] {
         recorded("A", {{"update", [](Recorder&) {
                             // Limits the spawn to one: in frame 2 N is found and nothing more is
                             // created. N wakes in the middle of frame 1 but has its start and
                             // first update in frame 2.
                             if (!named("N")) {
                                 recorded("N");
                             }
                         }}});
     },
     2,
     {},
     {"A.awake", "A.onEnable", "frame 1", "A.start", "A.update", "N.awake", "N.onEnable", "A.lateUpdate",
      "frame 2", "N.start", "A.update", "N.update", "A.lateUpdate", "N.lateUpdate"}},
    {"HookAddingAComponentToItsOwnObject",
     [] {
         recorded("A", {{"onEnable",
                         [](Recorder& r) {
                             // The size checks let each action add one recorder: the first goes
                             // from one component to two, the second from two to three. The added
                             // recorders have no actions and so add nothing themselves. The third
                             // arrives while the object is being switched off, so it never wakes
                             // and logs nothing.
                             if (r.gameObject().components().size() == 1) {
                                 r.gameObject().addComponent<Recorder>();
                             }
                         }},
                        {"onDisable", [](Recorder& r) {
                             if (r.gameObject().components().size() == 2) {
                                 r.gameObject().addComponent<Recorder>();
                             }
                         }}});
         named("A")->setActive(false);
     },
     2,
     [](int frame) { named("A")->setActive(frame == 1); },
     {"frame 1", "A.awake", "A.onEnable", "A.awake", "A.onEnable", "frame 2", "A.start", "A.start",
      "A.update", "A.update", "A.lateUpdate", "A.lateUpdate", "A.onDisable", "A.onDisable"}},
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksInOrder) {
    const LifecycleCase& c = GetParam();
    eng::Engine engine;
    eng::SceneManager::registerScene("Lifecycle", 0, c.build);
    // The load below already logs awake and onEnable, so the log must be emptied before it and not
    // after.
    hookLog().clear();
    ASSERT_TRUE(eng::SceneManager::loadNow("Lifecycle"));
    for (int frame = 1; frame <= c.frames; ++frame) {
        note("frame " + std::to_string(frame));
        engine.runFrame(1.0f / 30);
        // Calling an empty std::function would throw, and several rows leave this one empty.
        if (c.afterFrame) {
            c.afterFrame(frame);
        }
    }
    std::vector<std::string> seen;
    for (const auto& line : hookLog()) {
        if (line.find(".fixedUpdate") == std::string::npos) {
            seen.push_back(line);
        }
    }
    EXPECT_EQ(seen, c.expected);
}

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scene, Lifecycle, ::testing::ValuesIn(kLifecycleCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

} // namespace
