/*
 * Drives TapScreen with scripted pointer input, one fixed frame at a time, and checks its tap
 * gate, press animation, delays, coin counter and sound. The fixture owns an engine and builds a
 * small "Probe" scene whose controller counts the actions of its two buttons. A table holds the
 * expected timing for the screens' styles, and one parameterised test runs its rows. The remaining
 * tests cover single behaviours, including ButtonTapEffect and taps from an input script. Times
 * are checked by counting frames of 1/30 s, so 30 frames make one second.
 */
#include "game/shell/TapScreen.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/SceneKit.h"
#include "game/shell/ButtonTapEffect.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using eng::GameObject;
using eng::InputEvent;
using Type = InputEvent::Type;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// A screen controller with two buttons, "Btn-A" (tagged "TagA") and "Btn-B", whose actions count.
class ProbeScreen : public TapScreen {
  public:
    // Shared by the probes built with classWide, so its value survives a scene load and even a
    // test; SetUp closes it again.
    static inline bool classGate = false;
    std::map<std::string, int> acted;

    // The style decides whether buttons are registered by tag or by name. The actions capture this
    // and count at once unless a delay is given.
    ProbeScreen(const TapStyle& style, bool classWide, float delay = 0)
        : TapScreen(style, classWide ? &classGate : nullptr) {
        const bool byTag = style.dispatch == TapDispatch::Tag;
        onButton(byTag ? "TagA" : "Btn-A", TapButton{nullptr, delay, [this] { ++acted["A"]; }, true});
        onButton(byTag ? "TagB" : "Btn-B", TapButton{nullptr, delay, [this] { ++acted["B"]; }, true});
    }
};

// Builds a silent clip of the given length: the samples are zero and there are 44100 for one
// second, so clip("tap", 0.2f) has 8820.
std::shared_ptr<eng::AudioClip> clip(const char* name, float seconds) {
    return std::make_shared<eng::AudioClip>(
        name, std::vector<std::int16_t>(static_cast<size_t>(44100 * seconds)), 44100);
}

} // namespace

class TapScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::clear();
        engine_ = std::make_unique<eng::Engine>();
        engine_->setPhysics(std::make_unique<eng::Box2DWorld>());
        // Starts class-wide screens with a shut gate, as an earlier visit would leave it, so that
        // a start rule has something to open.
        ProbeScreen::classGate = false;
    }

    // The screen: a camera, two buttons side by side and a background plane without collider.
    template <typename Controller, typename... Args> Controller& build(Args&&... args) {
        // The builder lambda writes this local and reads args by reference, so the scene has to be
        // loaded within this call. The audio source is added before the controller.
        Controller* made = nullptr;
        eng::SceneManager::registerScene("Probe", 30, [&] {
            auto* camera = scenekit::object("Main Camera", "MainCamera", {0, 0, -10});
            camera->addComponent<eng::Camera>();
            scenekit::quad("Background", {0, 0, 1}, {40, 30, 1}, scenekit::rgb(0, 0, 0));
            auto* a = scenekit::button("Btn-A", {-3, 0, 0}, {2, 1, 1}, scenekit::rgb(0, 0, 255), "A");
            a->setTag("TagA");
            auto* b = scenekit::button("Btn-B", {3, 0, 0}, {2, 1, 1}, scenekit::rgb(0, 0, 255), "B");
            b->setTag("TagB");
            auto* controller = scenekit::object("Controller", "Untagged", {0, 0, 0});
            controller->addComponent<eng::AudioSource>();
            made = controller->addComponent<Controller>(std::forward<Args>(args)...);
        });
        // An ASSERT cannot be used here, because it returns without a value and this function has
        // to return a reference.
        EXPECT_TRUE(eng::SceneManager::loadNow("Probe"));
        return *made;
    }

    // Projects the object's position through the main camera, so the scene must be loaded and the
    // name must exist.
    eng::Vec2 screenOf(const char* name) {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(GameObject::find(name)->transform().position());
        return {p.x, p.y};
    }

    void frame(std::vector<InputEvent> events = {}) { engine_->runFrame(kFrame, events); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    // Down, then up on the next frame: a tap on the second frame (on the first for press screens).
    void tap(const char* name) {
        // The position is taken once, before the press, so the release lands on the same pixel
        // even if the button has begun to shrink.
        eng::Vec2 at = screenOf(name);
        frame({InputEvent{Type::PointerDown, 0, at}});
        frame({InputEvent{Type::PointerUp, 0, at}});
    }
    eng::Vec3 scaleOf(const char* name) { return GameObject::find(name)->transform().localScale(); }

    std::unique_ptr<eng::Engine> engine_;
};

namespace {

// The screens' rows: pressed factor, shrink and grow speed, when the gate reopens after a tap
// (kEnd: when the grow-back ends; kStaysOpen: a tap does not close it), and how it starts.
constexpr float kEnd = -1;
// Zero and the negative markers are no real reopening times, which lets one float column hold both
// times and rules.
constexpr float kStaysOpen = 0;
// Differs from 0 in the start column, which means that a rule does run and opens the gate on the
// first frame.
constexpr float kNoStartRule = -1;

// Expected behaviour of one style; the test compares it with what the screen does, measured in
// frames.
struct Row {
    const char* controller;
    TapStyle style;
    bool classWide;
    float pressedFactor; // 1: no animation
    float shrinkSpeed, growSpeed;
    float reopenAfter;
    bool openBeforeStartRule; // with a class-wide gate left closed by the last visit
    float opensAfterStart;    // seconds; 0 at the first frame
};

// gtest finds this by argument-dependent lookup and prints the controller's name for a failing row
// instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.controller;
}

// Values follow the field order of Row. The first one reads: class-wide gate, shrink to 0.85 at
// speed 9 and grow at speed 9, reopen 1.5 s after a tap, shut at first, open 1.25 s after the
// start.
const Row kRows[] = {
    {"MenuController", tapstyles::MenuController, true, 0.85f, 9, 9, 1.5f, false, 1.25f},
    {"InitManager", tapstyles::InitManager, true, 0.85f, 9, 9, 1.5f, false, 0},
    {"OptionsManager", tapstyles::OptionsManager, true, 0.85f, 9, 9, kEnd, false, 1},
    {"ShopManager", tapstyles::ShopManager, false, 0.85f, 9, 9, kEnd, true, kNoStartRule},
    {"ShopController", tapstyles::ShopController, false, 0.85f, 9, 9, kEnd, true, kNoStartRule},
    {"ShopFormationController", tapstyles::ShopFormationController, false, 0.85f, 9, 9, kEnd, true,
     kNoStartRule},
    {"ShopStadiumController", tapstyles::ShopStadiumController, false, 0.85f, 9, 9, kEnd, true, kNoStartRule},
    {"CardMoneyController", tapstyles::CardMoneyController, false, 0.85f, 9, 9, 2, false, 1},
    {"CoinMoneyController", tapstyles::CoinMoneyController, false, 0.85f, 9, 9, 5, false, 2},
    {"ConfigController", tapstyles::ConfigController, false, 0.9f, 11, 11, kEnd, true, kNoStartRule},
    {"LeagueSelectionController", tapstyles::LeagueSelectionController, false, 0.85f, 9, 9, kStaysOpen, true,
     kNoStartRule},
    {"TeamUpgradeController", tapstyles::TeamUpgradeController, true, 0.8f, 9, 9, 1.5f, false, 0},
    {"TournamentManager", tapstyles::TournamentManager, false, 0.85f, 11, 11, kEnd, true, kNoStartRule},
    {"SunShadowController", tapstyles::SunShadowController, false, 1, 0, 0, 1, true, kNoStartRule},
    {"FreeCoinController", tapstyles::FreeCoinController, false, 1, 0, 0, kStaysOpen, true, kNoStartRule},
    {"RateUs", tapstyles::RateUs, false, 1, 0, 0, kStaysOpen, true, kNoStartRule},
    {"MoreGames", tapstyles::MoreGames, false, 1, 0, 0, kStaysOpen, true, kNoStartRule},
    {"LoginManager", tapstyles::LoginManager, false, 1, 0, 0, kStaysOpen, true, kNoStartRule},
    {"PauseManager", tapstyles::PauseManager, false, 1, 0, 0, kStaysOpen, true, kNoStartRule},
};

} // namespace

class TapScreenRowTest : public TapScreenTest, public ::testing::WithParamInterface<Row> {};

// Each screen's row of the table, driven through real pointer input: the gate at start, the press
// animation's depth and length, the gate closing on a tap and reopening when its rule says.
TEST_P(TapScreenRowTest, GateAndPressAnimationFollowTheScreensRow) {
    const Row& row = GetParam();
    auto& screen = build<ProbeScreen>(row.style, row.classWide);
    frame(); // the first frame: start rules run
    // With no start rule the gate must be as the row says it begins; with a rule of 0 s it must be
    // open after this first frame.
    if (row.opensAfterStart == kNoStartRule || row.opensAfterStart == 0) {
        EXPECT_EQ(screen.canTap(), row.opensAfterStart == 0 || row.openBeforeStartRule);
    } else {
        // For a rule of 1 s this gives 30. The first frame and 27 more make 28, the tap brings it
        // to 30 and the last three to 33, so the checks lie on both sides of the opening.
        const int opensAt = static_cast<int>(row.opensAfterStart / kFrame + 0.5f);
        frames(opensAt - 3);
        EXPECT_FALSE(screen.canTap()) << "gate opened before " << row.opensAfterStart << " s";
        // Btn-B is used here so that the count for Btn-A is still zero when the main part expects
        // exactly one.
        tap("Btn-B");
        EXPECT_EQ(screen.acted["B"], 0) << "a tap while the start rule keeps the gate shut";
        frames(3);
        EXPECT_TRUE(screen.canTap()) << "gate still shut after " << row.opensAfterStart << " s";
    }
    ASSERT_TRUE(screen.canTap());

    const eng::Vec3 before = scaleOf("Btn-A");
    tap("Btn-A");
    EXPECT_EQ(screen.acted["A"], 1);
    float smallest = scaleOf("Btn-A").x;
    int framesAnimated = 0;
    int framesClosed = 0;
    // Each half runs its t from 0 to 1 at its speed: with 9 and 9 that is 1/9 + 1/9, about 0.22 s
    // or 6.7 frames.
    const float pressSeconds =
        row.pressedFactor < 1 ? 1 / row.shrinkSpeed + 1 / row.growSpeed : 0; // at least this long
    // Watches one second beyond the later of the two ends. The markers are zero or less, so max
    // then picks the animation's length; a 5 s gate is watched for 6 s.
    const float horizon = std::max(row.reopenAfter, pressSeconds) + 1;
    for (int i = 0; i < static_cast<int>(horizon / kFrame); ++i) {
        // Both counters look before the frame runs, so the first pass sees the state that the
        // tap's own frame left behind.
        if (!screen.canTap()) {
            ++framesClosed;
        }
        if (!(scaleOf("Btn-A") == before)) {
            ++framesAnimated;
        }
        frame();
        smallest = std::min(smallest, scaleOf("Btn-A").x);
    }
    // With a scale of 2 and a factor of 0.85 the lowest value is 1.7; a factor of 1 means the
    // scale must not have moved.
    EXPECT_NEAR(smallest, before.x * row.pressedFactor, 1e-5f);
    EXPECT_EQ(scaleOf("Btn-A"), before) << "the grow-back ends on the scale before the press";
    if (row.pressedFactor < 1) {
        // each half steps while its t is at most 1, so it lasts its time plus at most a frame
        EXPECT_GE(framesAnimated + 1, static_cast<int>(pressSeconds / kFrame));
        // For speeds 9 and 9 the 6.7 frames are cut to 6, so 5 to 9 counted frames pass.
        EXPECT_LE(framesAnimated, static_cast<int>(pressSeconds / kFrame) + 3);
    }
    const float closedFor = static_cast<float>(framesClosed + 1) * kFrame; // the tap's frame too
    // Applies to animated rows too: LeagueSelectionController shrinks its button yet must not shut
    // its gate for a single frame.
    if (row.reopenAfter == kStaysOpen) {
        EXPECT_EQ(framesClosed, 0);
    } else {
        // Where the gate waits for the grow-back, the animation's length is the expected time. The
        // tolerance of 2.5 frames, about 0.08 s, absorbs stepping in whole frames.
        const float expected = row.reopenAfter == kEnd ? pressSeconds : row.reopenAfter;
        EXPECT_NEAR(closedFor, expected, 2.5f * kFrame);
    }
    EXPECT_TRUE(screen.canTap());
}

// gtest requires unique test names of letters, digits and underscores, so a new row's controller
// text has to keep to that.
INSTANTIATE_TEST_SUITE_P(Screens, TapScreenRowTest, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.controller); });

TEST_F(TapScreenTest, SecondTapWhileTheGateIsShutIsLostEvenOnAnotherButton) {
    auto& screen = build<ProbeScreen>(tapstyles::MenuController, true);
    // This style opens its gate 1.25 s after the start, so the test opens the shared gate by hand
    // instead of waiting.
    ProbeScreen::classGate = true;
    frame();
    tap("Btn-A");
    frames(30); // 1 s + the tap's two frames: within the 1.5 s
    tap("Btn-B");
    EXPECT_EQ(screen.acted["B"], 0);
    // Since the first tap's release 30 + 2 + 15 = 47 frames have passed, about 1.57 s, so the gate
    // has reopened before this tap.
    frames(15);
    tap("Btn-B");
    EXPECT_EQ(screen.acted["B"], 1);
}

TEST_F(TapScreenTest, ReleasesOnNothingOrOtherFingersDoNotTap) {
    auto& screen = build<ProbeScreen>(tapstyles::ShopManager, false);
    frame();
    // on the background (no collider) and on empty space
    for (eng::Vec2 at : {eng::Vec2{640, 650}, eng::Vec2{5, 5}}) {
        frame({InputEvent{Type::PointerDown, 0, at}});
        frame({InputEvent{Type::PointerUp, 0, at}});
    }
    EXPECT_TRUE(screen.canTap());
    // a press alone is no tap
    const eng::Vec2 a = screenOf("Btn-A");
    // Finger 0 stays down from here until the end of the test, so the second finger's events
    // arrive during an unfinished press.
    frame({InputEvent{Type::PointerDown, 0, a}});
    EXPECT_EQ(screen.acted["A"], 0);
    // with the first finger still down, lifting a second one over a button does nothing
    const eng::Vec2 b = screenOf("Btn-B");
    frame({InputEvent{Type::PointerDown, 1, b}});
    frame({InputEvent{Type::PointerUp, 1, b}});
    frames(2);
    EXPECT_EQ(screen.acted["B"], 0);
    // the first finger's release taps where it is
    frame({InputEvent{Type::PointerUp, 0, a}});
    EXPECT_EQ(screen.acted["A"], 1);
    // ShopManager shuts its gate until the grow-back ends, so a shut gate confirms that this
    // release was taken as a tap.
    EXPECT_FALSE(screen.canTap());
}

TEST_F(TapScreenTest, TagScreensMatchTheTagAndNameScreensTheName) {
    auto& byTag = build<ProbeScreen>(tapstyles::ShopController, false);
    frame();
    // The tag stays "TagA", so the tap must still count although no button is called Btn-A any
    // more.
    GameObject::find("Btn-A")->setName("Renamed");
    tap("Renamed");
    EXPECT_EQ(byTag.acted["A"], 1);

    // Building again loads a fresh scene with the original names and tags; byTag belongs to the
    // previous one and must not be used below.
    auto& byName = build<ProbeScreen>(tapstyles::ShopManager, false);
    frame();
    GameObject::find("Btn-A")->setTag("Other");
    tap("Btn-A");
    EXPECT_EQ(byName.acted["A"], 1);
}

TEST_F(TapScreenTest, ActionWaitsItsDelayAndAButtonWithoutColliderGetsNothing) {
    auto& screen = build<ProbeScreen>(tapstyles::ShopManager, false, 1.0f);
    frame();
    tap("Btn-A");
    // 28 frames after the tap are 0.93 s, still short of the 1 s delay; three more make 1.03 s.
    frames(28);
    EXPECT_EQ(screen.acted["A"], 0);
    frames(3);
    EXPECT_EQ(screen.acted["A"], 1);

    // The first tap's animation is long over and the gate is open again, so the missing collider
    // is what stops this tap.
    GameObject::find("Btn-B")->getComponent<eng::BoxCollider>()->enabled = false;
    tap("Btn-B");
    // 40 frames are 1.33 s, longer than the delay, so a late action would show up in the count.
    frames(40);
    EXPECT_EQ(screen.acted["B"], 0);
    EXPECT_EQ(scaleOf("Btn-B"), (eng::Vec3{2, 1, 1}));
}

TEST_F(TapScreenTest, AnimateCoinCountsInWholeNumbersToItsEnd) {
    auto& screen = build<ProbeScreen>(tapstyles::ShopManager, false);
    auto* coins = scenekit::text("Coins", {0, 3, 0}, 1, scenekit::rgb(255, 255, 255), "120");
    screen.coinText = coins->getComponent<eng::TextMesh>();
    // stoi stops at the first character that is no digit, so it would accept "70.5"; the
    // comparison with to_string in the loop catches that.
    auto read = [&] { return std::stoi(screen.coinText->text); };

    screen.startRoutine(screen.animateCoin(120, 20)); // its first step: t = 1/60
    int previous = read();
    // Step n has t = n/60, so step 30 gives 120 - 100 * 0.5 = 70 and step 60 reaches 20; two more
    // steps show that it stays there.
    for (int step = 2; step <= 62; ++step) {
        frame();
        EXPECT_LE(read(), previous);
        EXPECT_EQ(screen.coinText->text, std::to_string(read())) << "plain decimal";
        if (step == 30) {
            EXPECT_NEAR(read(), 70, 3) << "rate 0.5: half way after one second";
        }
        previous = read();
    }
    EXPECT_EQ(read(), 20);

    // With equal ends the label must read 5 from the routine's first step on, before a frame has
    // run, and hold it for the full 2 s.
    screen.startRoutine(screen.animateCoin(5, 5));
    for (int i = 0; i < 60; ++i) {
        EXPECT_EQ(screen.coinText->text, "5");
        frame();
    }
}

TEST_F(TapScreenTest, PlaySfxReplacesThePlayingClipWithoutRestartingIt) {
    auto& screen = build<ProbeScreen>(tapstyles::ShopManager, false);
    auto* source = screen.gameObject().getComponent<eng::AudioSource>();
    auto first = clip("first", 1);
    auto second = clip("second", 1);
    screen.playSfx(first);
    EXPECT_TRUE(source->isPlaying());
    screen.playSfx(second);
    EXPECT_EQ(source->clip, second);
    // Half a second into the one-second clips the source still plays; after 35 frames, about 1.17
    // s, it must have stopped.
    frames(15);
    EXPECT_TRUE(source->isPlaying());
    frames(20); // the first clip's second is over; nothing was restarted
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TapScreenTest, ButtonTapEffectIgnoresTheFirstSecondThenGivesFeedbackOnly) {
    build<ProbeScreen>(tapstyles::ShopManager, false);
    // With the screen's controller switched off, the scale change, sound and log line below can
    // come from the effect alone.
    GameObject::find("Controller")->setActive(false);
    auto* button = GameObject::find("Btn-A");
    button->addComponent<eng::AudioSource>();
    auto* effect = button->addComponent<ButtonTapEffect>();
    effect->tapSfx = clip("tap", 0.2f);
    frame();
    const eng::Vec2 at = screenOf("Btn-A");
    auto press = [&] {
        frame({InputEvent{Type::PointerDown, 0, at}});
        frame({InputEvent{Type::PointerUp, 0, at}});
    };
    // One frame, these 25 and the press make 28, about 0.93 s, so the press falls within the first
    // second; five frames more put the next one past it.
    frames(25);
    press();
    EXPECT_FALSE(eng::Log::contains("Clicked on: Btn-A"));
    frames(5);
    press();
    EXPECT_EQ(eng::Log::count("Clicked on: Btn-A"), 1u);
    EXPECT_TRUE(button->getComponent<eng::AudioSource>()->isPlaying());
    EXPECT_LT(scaleOf("Btn-A").x, 2);
    // Ten frames are enough for the button to shrink and return to its exact scale, yet leave the
    // next press well within the second.
    frames(10);
    EXPECT_EQ(scaleOf("Btn-A"), (eng::Vec3{2, 1, 1}));
    press(); // within its 1 s
    EXPECT_EQ(eng::Log::count("Clicked on: Btn-A"), 1u);
}

TEST_F(TapScreenTest, ScriptedTapGoesThroughTheCameraRayLikeAFinger) {
    // RateUs keeps its gate open after a tap, so a shut gate cannot be the reason why Btn-B gets
    // nothing.
    auto& screen = build<ProbeScreen>(tapstyles::RateUs, false);
    // a collider off its object's centre is still aimed at; a switched-off one is missed
    auto* a = GameObject::find("Btn-A");
    a->getComponent<eng::BoxCollider>()->center = {0.4f, 0, 0};
    // In the button's own space the box now spans x from 0.3 to 0.5, so a tap aimed at the
    // object's centre, x = 0, would miss it.
    a->getComponent<eng::BoxCollider>()->size = {0.2f, 1, 0.2f};
    GameObject::find("Btn-B")->getComponent<eng::BoxCollider>()->enabled = false;
    std::string error;
    auto script = eng::ScriptedInput::parse("0 tap Btn-A\n0.2 tap Btn-B\n", error);
    ASSERT_TRUE(script) << error;
    double now = 0;
    // The clock is advanced by hand alongside the frames; the last pass has now at about 0.63 s,
    // past the second command's 0.2 s.
    for (int i = 0; i < 20; ++i, now += kFrame) {
        frame(script->eventsUntil(now));
    }
    EXPECT_EQ(screen.acted["A"], 1);
    EXPECT_EQ(screen.acted["B"], 0);
}
