/*
 * Pins down in which frame, and in which order, routines run, wait, resume and are freed. Each
 * table case builds objects in setup, runs frames of 1/30 s, may act between them, and compares
 * the shared hook log with the expected lines. Those lines begin with the frame number, so a
 * resume that comes one frame early or late fails the case. The log and flag() are shared by the
 * whole program and must be reset before a case. The engine is destroyed inside the test, so that
 * the freeing of leftover routines can be checked too.
 */
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using eng::GameObject;
using eng::Routine;
using eng::Time;

namespace {

// "<frame> <what>"
void at(const std::string& what) {
    note(std::to_string(Time::frameCount()) + " " + what);
}

// Lives in a routine's frame: tells when the frame is freed.
struct FrameGuard {
    std::string name;
    // Runs when the coroutine frame is destroyed, whether the body reached its end or was cut off
    // at a wait. That makes an early stop visible in the log.
    ~FrameGuard() { at(name + " freed"); }
};

bool& flag() {
    // Shared by the waiting condition and the object that sets it. RoutineRule puts it back to
    // false before each case.
    static bool value = false;
    return value;
}

// Starts its script in start().
class Runner : public eng::Behaviour {
  public:
    using Script = std::function<Routine(Runner&)>;
    explicit Runner(Script script) : script_(std::move(script)) {}

    void start() override {
        // Without a script start() logs nothing, which lets a test start routines by hand.
        if (script_) {
            // startRoutine() runs the body up to its first wait before it returns, so "started"
            // comes after the body's first lines. The id is stored only then, so a script must not
            // read it before its first wait.
            id = startRoutine(script_(*this));
            at("started");
        }
    }
    void onDisable() override { at(gameObject().name() + " disabled"); }

    eng::RoutineId id = 0;

  private:
    // Kept for the life of the Runner: a coroutine lambda reads its captures from the function
    // object, which therefore has to outlive the running routine.
    Script script_;
};

Runner* runner(const std::string& name, Runner::Script script = {}) {
    return GameObject::create(name)->addComponent<Runner>(std::move(script));
}

Routine ticks(Runner& r) {
    // The guard holds a copy of the name, so its destructor does not need the game object any
    // more.
    FrameGuard guard{r.gameObject().name()};
    // Has no end of its own, so "freed" appears only when something outside the loop ends the
    // routine.
    for (;;) {
        at(r.gameObject().name() + " tick");
        co_await eng::nextFrame();
    }
}

Routine twoFrames(Runner&) {
    at("child begin");
    co_await eng::nextFrame();
    at("child middle");
    co_await eng::nextFrame();
    at("child end");
}

Routine instant(Runner&) {
    at("child without wait");
    // The co_return is what makes this function a coroutine, as it has no co_await.
    co_return;
}

Routine grandchild(Runner&) {
    co_await eng::nextFrame();
    at("grandchild end");
}

Routine middle(Runner& r) {
    co_await grandchild(r);
    at("middle end");
}

// One scenario. The setup runs before the first frame, when the frame count is 0; afterFrame gets
// frame numbers from 1 and may be empty. The expected lines are the entire log in order, apart
// from those of the helper objects Setter and Killer.
struct RoutineCase {
    const char* name;
    std::function<void()> setup;
    int frames;
    std::function<void(int frame)> afterFrame;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of raw
// bytes.
void PrintTo(const RoutineCase& c, std::ostream* os) {
    *os << c.name;
}

const RoutineCase kRoutineCases[] = {
    {"RunsAtOnceToTheFirstWait",
     [] {
         runner("A", [](Runner&) -> Routine {
             at("begin");
             co_await eng::nextFrame();
             at("next");
             co_await eng::nextFrame();
             at("end");
         });
     },
     4,
     {},
     {"1 begin", "1 started", "2 next", "3 end"}},
    {"WaitSecondsCountsScaledTime",
     [] {
         runner("A", [](Runner&) -> Routine {
             // At 1/30 s a frame, 0.1 s is three frames, from 1 to 4. The next wait counts from
             // there: 1 s is 30 frames, so it ends in frame 34.
             co_await eng::waitSeconds(0.1f);
             at("0.1 s later");
             co_await eng::waitSeconds(1);
             at("1 s later");
         });
     },
     40,
     {},
     {"1 started", "4 0.1 s later", "34 1 s later"}},
    {"ZeroSecondsIsTheNextFrame",
     [] {
         runner("A", [](Runner&) -> Routine {
             co_await eng::waitSeconds(0);
             at("after");
         });
     },
     3,
     {},
     {"1 started", "2 after"}},
    {"HalfTimeScaleDoublesTheWait",
     [] {
         // Each frame now adds 1/60 s of scaled time, so 0.1 s takes six frames and ends in frame
         // 7.
         Time::setTimeScale(0.5f);
         runner("A", [](Runner&) -> Routine {
             co_await eng::waitSeconds(0.1f);
             at("after");
         });
     },
     10,
     {},
     {"1 started", "7 after"}},
    {"TimeScaleZeroFreezesScaledWaits",
     [] {
         Time::setTimeScale(0);
         runner("A", [](Runner&) -> Routine {
             co_await eng::waitSeconds(0.1f);
             at("after");
         });
     },
     15,
     [](int frame) {
         // Ten frames add nothing to the wait. Once the scale is 1 again, frames 11 to 13 supply
         // the whole 0.1 s.
         if (frame == 10) {
             Time::setTimeScale(1);
         }
     },
     {"1 started", "13 after"}},
    {"RealtimeWaitIgnoresTheTimeScale",
     [] {
         Time::setTimeScale(0);
         runner("A", [](Runner&) -> Routine {
             // Real time goes on at scale 0, so three frames are enough and the wait ends in frame
             // 4.
             co_await eng::waitSecondsRealtime(0.1f);
             at("after");
         });
     },
     6,
     {},
     {"1 started", "4 after"}},
    {"WaitUntilIsCheckedAfterUpdate",
     [] {
         runner("A", [](Runner&) -> Routine {
             co_await eng::waitUntil([] { return flag(); });
             at("condition held");
         });
         // The flag is true from the update of frame 3 until the update of frame 4. A check made
         // before the updates would notice it only in frame 4, so the expected 3 proves the order.
         recorded("Setter", {{"update", [](Recorder&) { flag() = Time::frameCount() == 3; }}});
     },
     5,
     {},
     {"1 started", "3 condition held"}},
    {"WaitUntilAlreadyTrueStillWaitsAFrame",
     [] {
         runner("A", [](Runner&) -> Routine {
             co_await eng::waitUntil([] { return true; });
             at("after");
         });
     },
     3,
     {},
     {"1 started", "2 after"}},
    {"ParentResumesWhenItsChildEnds",
     [] {
         runner("A", [](Runner& r) -> Routine {
             at("parent begin");
             // The child runs to its first wait inside this co_await, in frame 1. When it ends in
             // frame 3 the parent goes on in that same frame, not in the next.
             co_await twoFrames(r);
             at("parent after");
         });
     },
     5,
     {},
     {"1 parent begin", "1 child begin", "1 started", "2 child middle", "3 child end", "3 parent after"}},
    {"ChildWithoutWaitDoesNotStopTheParent",
     [] {
         runner("A", [](Runner& r) -> Routine {
             // A child that never waits gives control straight back, so "parent after" is logged
             // even before startRoutine() returns.
             co_await instant(r);
             at("parent after");
         });
     },
     2,
     {},
     {"1 child without wait", "1 parent after", "1 started"}},
    {"NestedChildrenEndInOneFrame",
     [] {
         runner("A", [](Runner& r) -> Routine {
             co_await middle(r);
             at("parent end");
         });
     },
     4,
     {},
     {"1 started", "2 grandchild end", "2 middle end", "2 parent end"}},
    {"RoutinesResumeInStartOrder",
     [] {
         // B is created first but A's routine is started first, so the tick order tells start
         // order from creation order. Both start before any frame has run, hence the lines with
         // frame 0.
         auto* b = runner("B");
         auto* a = runner("A");
         a->startRoutine(ticks(*a));
         b->startRoutine(ticks(*b));
     },
     3,
     [](int frame) {
         if (frame == 2) {
             GameObject::destroy(named("A"));
             GameObject::destroy(named("B"));
         }
     },
     {"0 A tick", "0 B tick", "1 A tick", "1 B tick", "2 A tick", "2 B tick", "3 B freed", "3 B disabled",
      "3 A freed", "3 A disabled"}},
    {"StoppedFromOutside",
     [] { runner("A", ticks); },
     4,
     [](int frame) {
         if (frame == 2) {
             auto* r = named("A")->getComponent<Runner>();
             // Stopping a waiting routine from outside frees it within the call: "A freed" is
             // logged before "stopped", with no frame between them.
             r->stopRoutine(r->id);
             note(eng::RoutineScheduler::isRunning(r->id) ? "still running" : "stopped");
         }
     },
     {"1 A tick", "1 started", "2 A tick", "2 A freed", "stopped"}},
    {"StopsItself",
     [] {
         runner("A", [](Runner& r) -> Routine {
             FrameGuard guard{"self"};
             co_await eng::nextFrame();
             // A routine cannot be freed while its own code is running. The stop takes effect at
             // the next co_await, still in frame 2, and the code after that wait is not reached.
             r.stopRoutine(r.id);
             at("runs on to its next wait");
             co_await eng::nextFrame();
             at("never");
         });
     },
     4,
     {},
     {"1 started", "2 runs on to its next wait", "2 self freed"}},
    {"EndsWithItsObjectsDeactivation",
     [] { runner("A", ticks); },
     4,
     [](int frame) { named("A")->setActive(frame != 2); },
     {"1 A tick", "1 started", "2 A tick", "2 A freed", "2 A disabled"}},
    {"DeactivatesItsOwnObject",
     [] {
         runner("A", [](Runner& r) -> Routine {
             FrameGuard guard{"own"};
             co_await eng::nextFrame();
             // The "disabled" line comes at once, from within setActive(), while the routine's
             // frame lives on until its next wait.
             r.gameObject().setActive(false);
             at("runs on to its next wait");
             co_await eng::nextFrame();
             at("never");
         });
     },
     4,
     {},
     {"1 started", "2 A disabled", "2 runs on to its next wait", "2 own freed"}},
    {"DisablingTheBehaviourKeepsItsRoutines",
     [] { runner("A", ticks); },
     3,
     [](int frame) {
         if (frame == 1) {
             // Only the behaviour is switched off, and the ticks go on in frames 2 and 3.
             // Deactivating the object ends the routine for good, as
             // EndsWithItsObjectsDeactivation shows: switching A on again after frame 3 brings no
             // tick in frame 4.
             named("A")->getComponent<Runner>()->setEnabled(false);
         }
     },
     {"1 A tick", "1 started", "1 A disabled", "2 A tick", "3 A tick"}},
    {"EndsWhenItsObjectIsDestroyedByAnother",
     [] {
         runner("A", ticks);
         recorded("Killer", {{"update", [](Recorder&) {
                                  if (Time::frameCount() == 3) {
                                      // Updates come before routines resume, so A is already
                                      // marked as destroyed and does not tick in frame 3.
                                      GameObject::destroy(named("A"));
                                  }
                              }}});
     },
     5,
     {},
     {"1 A tick", "1 started", "2 A tick", "3 A freed", "3 A disabled"}},
    {"DestroysItsOwnObject",
     [] {
         runner("A", [](Runner& r) -> Routine {
             FrameGuard guard{"own"};
             co_await eng::nextFrame();
             // Unlike setActive(false), destroy() puts off the disabling, so here "own freed" is
             // logged before "A disabled".
             GameObject::destroy(&r.gameObject());
             at("runs on to its next wait");
             co_await eng::nextFrame();
             at("never");
         });
     },
     4,
     {},
     {"1 started", "2 runs on to its next wait", "2 own freed", "2 A disabled"}},
    {"EndsWithTheScene",
     [] {
         eng::SceneManager::registerScene("Next", 1, [] {});
         runner("Scene", ticks);
         GameObject::dontDestroyOnLoad(&runner("Survivor", ticks)->gameObject());
     },
     3,
     [](int frame) {
         if (frame == 1) {
             // Asked for after frame 1, the change happens late in frame 2, when both routines
             // have ticked once more. Only the object kept by dontDestroyOnLoad() ticks in frame
             // 3.
             eng::SceneManager::loadScene("Next");
         }
     },
     {"1 Scene tick", "1 started", "1 Survivor tick", "1 started", "2 Scene tick", "2 Survivor tick",
      "2 Scene freed", "2 Scene disabled", "3 Survivor tick"}},
};

class RoutineRule : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineRule, Resumes) {
    const RoutineCase& c = GetParam();
    {
        // Lives in an inner scope so that its destructor runs before the checks at the end of the
        // test.
        eng::Engine engine;
        flag() = false;
        hookLog().clear();
        c.setup();
        for (int frame = 1; frame <= c.frames; ++frame) {
            engine.runFrame(1.0f / 30);
            // Calling an empty std::function would throw, and many cases leave this one out.
            if (c.afterFrame) {
                c.afterFrame(frame);
            }
        }
        std::vector<std::string> seen;
        for (const auto& line : hookLog()) {
            // Finding the prefix at position 0 drops the hooks that the helper objects record
            // about themselves.
            if (line.rfind("Setter.", 0) != 0 && line.rfind("Killer.", 0) != 0) {
                seen.push_back(line);
            }
        }
        EXPECT_EQ(seen, c.expected);
        // From here on the log receives only what the engine's destruction writes.
        hookLog().clear();
    }
    // the engine's end frees what still runs, without resuming it
    for (const auto& line : hookLog()) {
        EXPECT_EQ(line.find("tick"), std::string::npos) << line;
    }
    EXPECT_EQ(eng::RoutineScheduler::count(), 0u);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Routine, RoutineRule, ::testing::ValuesIn(kRoutineCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Routine, InactiveObjectCannotStartOne) {
    eng::Engine engine;
    auto* r = runner("A");
    r->gameObject().setActive(false);
    hookLog().clear();
    eng::Log::clear();
    // The call to ticks() only creates the coroutine. Its body would log a tick first, so an empty
    // log proves that it was never entered; an id of 0 means that nothing was started.
    EXPECT_EQ(r->startRoutine(ticks(*r)), 0u);
    EXPECT_TRUE(hookLog().empty()) << "the routine must not run";
    EXPECT_TRUE(eng::Log::contains("'A' is inactive"));
    r->gameObject().setActive(true);
    // The refused routine is not kept for later: with the object active again, a frame still logs
    // nothing.
    engine.runFrame(1.0f / 30);
    EXPECT_TRUE(hookLog().empty());
}

} // namespace
