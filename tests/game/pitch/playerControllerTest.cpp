/*
 * Plays flicks through pointer events in a loaded match and checks what comes of them: strength,
 * turn rules, aiming graphics, the figure, sounds and online messages. A typical test starts a
 * match, places a unit on a clear spot, presses on it, pulls the finger and lets go, then reads
 * the rigidbody, the static counters and the log. Turn flags and canShoot are static too, so a
 * test that needs special values sets them after the match has started. The online fixture adds a
 * scripted second device, whose record of received events and room writes shows what this device
 * sent.
 */
#include "game/pitch/playerController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Affine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animator.h"
#include "game/match/MasterVoicePlayer.h"
#include "game/pitch/mouseFollow.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/engine/core/MathExpect.h"
#include "tests/support/MatchFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

using eng::GameObject;
using eng::InputEvent;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

// A clear patch of the pitch below the ball, away from every formation place.
constexpr Vec3 kClearSpot{0, -6, -0.5f};

GameObject& object(const std::string& name) {
    GameObject* found = GameObject::find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

bool shown(const char* tag) {
    return GameObject::findWithTag(tag)->getComponent<eng::Renderer>()->enabled;
}

// The wedge, the circle and the arrow body have to appear and vanish together, so the state of the
// first stands for the three once the others have been compared with it.
bool aimingShown() {
    bool plane = shown("helperArrow");
    EXPECT_EQ(shown("shootCircle"), plane);
    EXPECT_EQ(shown("aimArrowBody"), plane);
    return plane;
}

} // namespace

// A match whose human units carry the flick control, driven by pointer input through the main camera.
class playerControllerTest : public MatchFixture {
  protected:
    // Loads the match and gives every human unit its flick control before the first frame.
    GlobalGameManager& startMatch(const std::function<void()>& beforeFirstFrame = {}) {
        auto& controller = load();
        quietComputer();
        for (const char* tag : {"Player", "Player_2"}) {
            for (auto* unit : GameObject::findGameObjectsWithTag(tag)) {
                controllerOf(*unit);
            }
        }
        // Runs after the controllers are added but before a frame has passed, so a figure given
        // here is already in place when its controller first runs and looks for the animator.
        if (beforeFirstFrame) {
            beforeFirstFrame();
        }
        seconds(1.5); // the opening walk into formation, when there is one
        return controller;
    }

    // Adds a controller just when the unit has none, so repeated calls return the same one and a
    // unit never gets a second that would flick as well.
    static playerController& controllerOf(GameObject& unit) {
        auto* existing = unit.getComponent<playerController>();
        return existing ? *existing : *unit.addComponent<playerController>();
    }

    // Clears speed and spin along with the move; otherwise a unit still sliding from an earlier
    // flick would drift off its new place and spoil the strength reading.
    static GameObject& place(const std::string& name, Vec3 at) {
        GameObject& unit = object(name);
        unit.transform().setPosition(at);
        unit.getComponent<eng::Rigidbody>()->setVelocity({});
        unit.getComponent<eng::Rigidbody>()->setAngularVelocity(0);
        return unit;
    }

    void pointer(InputEvent::Type type, Vec3 world) {
        // The depth passed in is replaced by -0.5, the plane of the units and of the finger
        // marker, so that the marker comes to rest at the x and y the caller asked for.
        Vec3 screen = eng::Camera::main()->worldToScreenPoint({world.x, world.y, -0.5f});
        InputEvent event{type, 0, {screen.x, screen.y}};
        engine_->runFrame(kFrame, std::span<const InputEvent>(&event, 1));
    }

    // Presses on the unit and pulls the finger to `finger`. The marker follows the pointer after the
    // drag hook has run, so the pull is held one more frame before it counts.
    void pull(GameObject& unit, Vec3 finger) {
        pointer(InputEvent::Type::PointerDown, unit.transform().position());
        pointer(InputEvent::Type::PointerMove, finger);
        frames(1);
    }

    void release(Vec3 finger) { pointer(InputEvent::Type::PointerUp, finger); }

    // Presses on the unit and holds it with the finger marker put at `finger`, whatever the pointer does.
    void pullWithMarkerAt(GameObject& unit, Vec3 finger) {
        GameObject* marker = GameObject::findWithTag("mouseHelperBegin");
        // With mouseFollow running, the next frame would put the marker back under the pointer and
        // undo the position set below.
        marker->getComponent<mouseFollow>()->setEnabled(false);
        pointer(InputEvent::Type::PointerDown, unit.transform().position());
        marker->transform().setPosition(finger);
        frames(1);
    }

    // A ring under the unit, as the unit's scene gives it.
    static GameObject* giveRing(GameObject& unit) {
        auto* ring = GameObject::create("SelectionCircle");
        ring->transform().setParent(&unit.transform(), false);
        controllerOf(unit).selectionCircle = ring;
        return ring;
    }

    // A figure standing on the unit, with the animator its controller drives.
    static GameObject* giveFigure(GameObject& unit) {
        auto* figure = GameObject::create("Figure");
        figure->transform().setParent(&unit.transform(), false);
        figure->addComponent<eng::Animator>();
        controllerOf(unit).modelObject = figure;
        return figure;
    }

    // Where the figure looks, on the pitch.
    static Vec3 figureForward(GameObject& figure) {
        // Depth is dropped before normalising, so just the heading on the pitch is compared and a
        // lean towards the camera does not count.
        Vec3 forward = figure.transform().rotation() * Vec3{0, 0, 1};
        return Vec3{forward.x, forward.y, 0}.normalized();
    }

    static float strength(GameObject& unit) {
        auto* body = unit.getComponent<eng::Rigidbody>();
        // Speed times mass is the impulse that set the body moving, provided it was at rest
        // before, which place() sees to.
        return body->velocity().length() * body->mass;
    }

    // Adds passes and shots for tests that ask whether a flick was counted, not how it was
    // classed.
    static int flicksCounted() { return G::playerPasses + G::playerShoots; }
    static int opponentFlicksCounted() { return G::opponentPasses + G::opponentShoots; }
};

TEST_F(playerControllerTest, FlickStrengthFollowsThePullAndTheTeamsPower) {
    struct Case {
        int team;
        int powerUps;
        int power; // the team's power skill with the bought levels
        float pull;
        float strength;
        bool shot;
    };
    // A pull is worth 14.4 per unit up to a length of 3: 3 x 14.4 = 43.2 and 1.55 x 14.4 = 22.32.
    // The factor is 1 + 0.04 x power, so power 5 gives 1.2. Results from 40 up lose 15 %, which is
    // why the pull of 2.6 ends weaker than the one of 2.5. Passes turn into shots somewhere
    // between 23.96 and 25.80.
    const Case cases[] = {
        {7, 0, 5, 3.0f, 44.064f, true},    // 43.2 x 1.2 = 51.84, reduced by 15 %
        {7, 0, 5, 5.0f, 44.064f, true},    // beyond the limit of 3 nothing more
        {7, 0, 5, 1.55f, 26.784f, true},   // 22.32 x 1.2
        {16, 0, 1, 1.6f, 23.9616f, false}, // 23.04 x 1.04, a pass
        {16, 2, 3, 1.6f, 25.8048f, true},  // 23.04 x 1.12
        {0, 0, 2, 2.5f, 38.88f, true},     // 36 x 1.08, just under 40
        {0, 0, 2, 2.6f, 34.36992f, true},  // 37.44 x 1.08 = 40.4352 reaches 40 and is reduced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::cat("team ", c.team, " pull ", c.pull));
        // Both preferences are written anew for each case before its match starts, so bought
        // levels from one case cannot carry over to the next.
        PlayerPrefs::setInt(prefkeys::PlayerFlag, c.team);
        PlayerPrefs::setInt(prefkeys::teamPowerUp(c.team), c.powerUps);
        startMatch();
        GameObject& unit = place("PlayerUnit-3", kClearSpot);
        Vec3 finger = kClearSpot + Vec3{-c.pull, 0, 0};
        // Emptied after the match has started, so the power lines searched for below must come
        // from this flick.
        eng::Log::clear();

        pull(unit, finger);
        // The end marker is the finger mirrored through the unit: a finger at x -5 puts it at x 5.
        // The limit of 3 cuts the strength, not this distance.
        Vec3 mirrored = GameObject::findWithTag("mouseHelperEnd")->transform().position();
        EXPECT_NEAR(mirrored.x, kClearSpot.x + c.pull, 1e-3);
        EXPECT_NEAR(mirrored.y, kClearSpot.y, 1e-3);
        release(finger);

        // away from the finger, with the impulse's whole strength before the first physics step
        Vec3 velocity = unit.getComponent<eng::Rigidbody>()->velocity();
        EXPECT_GT(velocity.x, 0);
        EXPECT_NEAR(velocity.y, 0, 1e-3);
        EXPECT_NEAR(strength(unit), c.strength, 0.01);
        EXPECT_EQ(G::playerShoots, c.shot ? 1 : 0);
        EXPECT_EQ(G::playerPasses, c.shot ? 0 : 1);
        EXPECT_TRUE(eng::Log::contains(eng::cat("[P1] Team Power: ", c.power)));
        EXPECT_TRUE(eng::Log::contains("[P1] NEW outPower: "));
        EXPECT_EQ(playerController::lastShooterName, "PlayerUnit-3");
        EXPECT_EQ(playerController::lastShooterTag, "Player");
        // One flick uses up the right to shoot; without this a second unit could be flicked in the
        // same turn.
        EXPECT_FALSE(playerController::canShoot);
        EXPECT_TRUE(G::shootHappened); // the match controller holds the turn while the flick plays out
    }
}

TEST_F(playerControllerTest, PullsTooShortShowOrHideTheArrowButNeverFlick) {
    struct Case {
        float pull;
        bool arrow;
        bool flicks;
    };
    // Two limits apply: the arrow appears from 1.2 and a flick counts from 1.5, with 1.19 and 1.49
    // just below them. Between the two the player sees the aim, but letting go costs nothing and
    // canShoot stays true.
    const Case cases[] = {
        {1.19f, false, false},
        {1.2f, true, false},
        {1.49f, true, false},
        {1.5f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eng::cat("pull ", c.pull));
        startMatch();
        GameObject& unit = place("PlayerUnit-3", kClearSpot);
        Vec3 finger = kClearSpot + Vec3{-c.pull, 0, 0};
        // The marker is put in place directly because the cases sit right on the limits, where
        // rounding on the way to the screen and back could tip 1.2 or 1.5 to the wrong side.
        pullWithMarkerAt(unit, finger);
        EXPECT_EQ(aimingShown(), c.arrow);
        release(finger);
        EXPECT_FALSE(aimingShown());
        EXPECT_EQ(strength(unit) > 0, c.flicks);
        EXPECT_EQ(flicksCounted(), c.flicks ? 1 : 0);
        EXPECT_EQ(playerController::canShoot, !c.flicks);
    }
}

TEST_F(playerControllerTest, OnlyTheSideWhoseTurnItIsMayFlickAndShowsItsRing) {
    struct Case {
        const char* what;
        int mode;
        bool crazy;
        bool playersTurn;
        bool opponentsTurn;
        bool canShoot;
        bool goal;
        const char* unit;
        bool flicks;
        bool exitLogged;
        bool ring;
    };
    // A press on the wrong turn leaves the log line, while one refused because canShoot is false
    // leaves none. A goal hides the ring yet does not stop the flick. In crazy mode both turn
    // flags are set and the player's unit still flicks.
    const Case cases[] = {
        {"own turn", 0, false, true, false, true, false, "PlayerUnit-3", true, false, true},
        {"other side's turn", 0, false, false, true, true, false, "PlayerUnit-3", false, true, false},
        {"already flicked", 0, false, true, false, false, false, "PlayerUnit-3", false, false, false},
        {"goal being celebrated", 0, false, true, false, true, true, "PlayerUnit-3", true, false, false},
        {"side 2 on side 1's turn", 1, false, true, false, true, false, "Player2Unit-3", false, true, false},
        {"side 2 on its turn", 1, false, false, true, true, false, "Player2Unit-3", true, false, true},
        {"crazy mode, both turns", 0, true, true, true, true, false, "PlayerUnit-3", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::setInt(prefkeys::GameMode, c.mode);
        PlayerPrefs::setInt(prefkeys::IsCrazyMode, c.crazy ? 1 : 0);
        startMatch();
        bool sideTwo = std::string(c.unit).starts_with("Player2");
        // A unit of side 2 stands at x 8 and its finger goes to x 10.5, so it is flicked to the
        // left, the reverse of side 1.
        GameObject& unit = place(c.unit, kClearSpot + Vec3{sideTwo ? 8.0f : 0.0f, 0, 0});
        GameObject* ring = giveRing(unit);
        // Set after the start of the match and before the next frame, which decides from these
        // values whether the ring is shown.
        G::playersTurn = c.playersTurn;
        G::opponentsTurn = c.opponentsTurn;
        G::goalHappened = c.goal;
        playerController::canShoot = c.canShoot;
        frames(1);
        EXPECT_EQ(ring->activeSelf(), c.ring);

        Vec3 at = unit.transform().position();
        Vec3 finger = at + Vec3{sideTwo ? 2.5f : -2.5f, 0, 0};
        eng::Log::clear();
        pull(unit, finger);
        EXPECT_EQ(aimingShown(), c.flicks);
        release(finger);
        EXPECT_EQ(strength(unit) > 0, c.flicks);
        EXPECT_EQ(eng::Log::contains("Exit here..."), c.exitLogged);
        // A flick has to be booked for the side that made it and leave the other side's counters
        // at zero.
        EXPECT_EQ(flicksCounted(), c.flicks && !sideTwo ? 1 : 0);
        EXPECT_EQ(opponentFlicksCounted(), c.flicks && sideTwo ? 1 : 0);
        if (c.flicks && sideTwo) {
            EXPECT_TRUE(eng::Log::contains("[P2] Team Power: "));
        }
        // This flag is static and would outlast the case, so it is cleared before the next match
        // starts.
        G::goalHappened = false;
    }
}

TEST_F(playerControllerTest, AimingGraphicsFollowThePullAndTheTeamsAim) {
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 7); // aim 4: the arrow at 4 / 2.5 + 1.5 = 3.1
    GameObject* figure = nullptr;
    startMatch([&] { figure = giveFigure(object("PlayerUnit-3")); });
    GameObject& unit = place("PlayerUnit-3", kClearSpot);
    const Vec3 towardFinger{-1.5f, -2, 0}; // a pull of 2.5
    pull(unit, kClearSpot + towardFinger);
    ASSERT_TRUE(aimingShown());

    // For a pull of 2.5 this is log2(2.25) x 6.6 + 1, about 8.72. The logarithm makes the graphics
    // grow more slowly as the pull gets longer.
    const float length = std::log2(0.5f * 2.5f + 1) * 2.2f * 3 + 1;
    // The finger is to the lower left, where atan2 gives about -126.87 degrees. Adding 360 yields
    // 233.13, the form in which eulerAngles reports the turn.
    const float angle = std::atan2(-2.0f, -1.5f) * eng::kRad2Deg + 360;
    auto& plane = GameObject::findWithTag("helperArrow")->transform();
    auto& circle = GameObject::findWithTag("shootCircle")->transform();
    auto& arrow = GameObject::findWithTag("aimArrow")->transform();
    EXPECT_TRUE(near(plane.position(), kClearSpot + Vec3{0, 0, 0.03f}));
    EXPECT_TRUE(near(plane.eulerAngles(), {0, 0, angle}, 0.01f));
    EXPECT_TRUE(near(plane.localScale(), {length, length, 0.001f}, 1e-3f));
    // The circle lies 0.02 deeper than the wedge, so the two flat shapes do not share a depth and
    // fight over the same pixels.
    EXPECT_TRUE(near(circle.position(), kClearSpot + Vec3{0, 0, 0.05f}));
    EXPECT_TRUE(near(circle.localScale(), {length, length, 0.001f}, 1e-3f));
    EXPECT_TRUE(near(arrow.position(), GameObject::findWithTag("aimPivot")->transform().position()));
    EXPECT_TRUE(near(arrow.eulerAngles(), {0, 0, angle}, 0.01f));
    // Negative x and y scales amount to a half turn about z, so the arrow keeps the angle of the
    // wedge and still points away from the finger.
    EXPECT_TRUE(near(arrow.localScale(), {-3.1f, -3.1f, -0.01f}));
    EXPECT_TRUE(near(GameObject::findWithTag("mouseHelperEnd")->transform().position(),
                     kClearSpot - towardFinger, 1e-3f));

    // the wedge reaches towards the finger, the arrow points where the flick goes, and all face the camera
    auto& body = GameObject::findWithTag("aimArrowBody")->transform();
    // The sign of the dot product tells the side: positive lies on the finger's side of the unit,
    // negative on the side the flick goes to.
    EXPECT_GT(Vec3::dot(plane.transformPoint({0.2f, 0, 0}) - kClearSpot, towardFinger), 0);
    EXPECT_LT(Vec3::dot(body.position() - kClearSpot, towardFinger), 0);
    for (auto* part : {&plane, &circle, &body}) {
        // Negative scales can turn a face round, so the normal is checked after the full
        // transform. A negative z means it points at the camera.
        EXPECT_LT(eng::Affine::localToWorld(*part).normal({0, 0, -1}).z, 0) << part->gameObject().name();
    }
    // the figure turns to the aimed flick
    EXPECT_TRUE(near(figureForward(*figure), -towardFinger.normalized(), 1e-3f));

    release(kClearSpot + towardFinger);
    EXPECT_FALSE(aimingShown());
}

TEST_F(playerControllerTest, FigureRunsKicksAndFacesTheBall) {
    GameObject* figure = nullptr;
    startMatch([&] { figure = giveFigure(object("PlayerUnit-3")); });
    auto& controller = controllerOf(object("PlayerUnit-3"));
    ASSERT_EQ(controller.animator, figure->getComponent<eng::Animator>());
    Vec3 ball = GameObject::findWithTag("ball")->transform().position();
    // The unit stands straight below the ball, so a figure facing the ball must look along +y.
    GameObject& unit = place("PlayerUnit-3", {ball.x, ball.y - 4, -0.5f});

    frames(1);
    EXPECT_TRUE(near(figureForward(*figure), {0, 1, 0}));
    EXPECT_TRUE(
        near(figure->transform().rotation() * Vec3{0, 1, 0}, {0, 0, -1})); // standing towards the camera
    EXPECT_FLOAT_EQ(unit.getComponent<eng::Rigidbody>()->drag, 2);
    unit.transform().setEulerAngles({0, 0, 90}); // spun by a knock: the figure still looks at the ball
    frames(1);
    EXPECT_TRUE(near(figureForward(*figure), {0, 1, 0}));

    // running away from the ball close by: the figure kicks, and stops kicking 0.9 s later
    unit.transform().setPosition({ball.x, ball.y - 2.5f, -0.5f});
    unit.getComponent<eng::Rigidbody>()->setVelocity({0, -6, 0});
    frames(1);
    // The unit was given a speed of 6 and drag has already taken a little of it, hence a lower
    // bound and not an exact value.
    EXPECT_GT(controller.animator->getFloat("MoveSpeed"), 5);
    EXPECT_FLOAT_EQ(controller.moveSpeed, controller.animator->getFloat("MoveSpeed"));
    // At rest the drag was 2. A running unit gets 0.7, so it glides while fast and is braked
    // harder when it stands.
    EXPECT_FLOAT_EQ(unit.getComponent<eng::Rigidbody>()->drag, 0.7f);
    EXPECT_TRUE(controller.animator->getBool("CanKick"));
    // Longer than the 0.9 s of the kick, with some margin, so the flag must have dropped by now.
    seconds(1.2);
    EXPECT_FALSE(controller.animator->getBool("CanKick"));
}

TEST_F(playerControllerTest, HitsPlayTheirSoundAndCallTheCommentator) {
    struct Case {
        const char* what;
        const char* target;
        float contact; // centre distance at which the unit touches the target
        float speed;
        bool playersTurn;
        const char* sound;
        const char* voice; // null: the commentator stays silent
    };
    // The sound depends on what is touched, the voice also on speed and turn. A ball hit at 25
    // earns "good" and at 10 "bad", but nothing is said when the other side has the turn. A board
    // sounds like a unit and gets no comment.
    const Case cases[] = {
        {"hard shot", "Ball", 1.2f, 25, true, "ball_hit", "good"},
        {"soft shot", "Ball", 1.2f, 10, true, "ball_hit", "bad"},
        {"shot on the other side's turn", "Ball", 1.2f, 25, false, "ball_hit", nullptr},
        {"computer unit", "Opponent-Unit-2", 1.6f, 10, true, "unit_hit", "unit"},
        {"board", "Border-Top", 1.1f, 10, true, "unit_hit", nullptr},
    };
    // The language is static and shared with other tests, so its value is kept here and put back
    // after the loop.
    const std::string language = LanguageManager::currentLang;
    LanguageManager::currentLang = "EN";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch();
        auto* voiceSource = &commentatorWithMarkedLines();
        G::playersTurn = c.playersTurn;
        G::opponentsTurn = !c.playersTurn;

        Vec3 target = object(c.target).transform().position();
        // The unit starts 1.2 short of contact; for the ball that is 2.4 below its centre. At
        // speed 10 the gap takes about 0.12 s, so the hit falls within the frames allowed below.
        GameObject& unit = place("PlayerUnit-3", {target.x, target.y - c.contact - 1.2f, -0.5f});
        unit.getComponent<eng::Rigidbody>()->setVelocity({0, c.speed, 0});
        auto* source = unit.getComponent<eng::AudioSource>();
        // Stops on the first frame with a sound, before a later bounce could replace the clip. The
        // limit of ten frames ends the loop when the unit misses.
        for (int frame = 0; frame < 10 && !source->isPlaying(); ++frame) {
            frames(1);
        }
        ASSERT_TRUE(source->isPlaying());
        EXPECT_EQ(source->clip, eng::AudioClip::load(c.sound));
        if (c.voice) {
            ASSERT_NE(voiceSource->clip, nullptr);
            EXPECT_EQ(voiceSource->clip->name(), c.voice);
        } else {
            EXPECT_EQ(voiceSource->clip, nullptr);
        }
    }
    LanguageManager::currentLang = language;
}

TEST_F(playerControllerTest, ATapStartsANewPullAndDoesNotRepeatTheLastFlick) {
    startMatch();
    GameObject& unit = place("PlayerUnit-3", kClearSpot);
    Vec3 finger = kClearSpot + Vec3{-3, 0, 0};
    pull(unit, finger);
    release(finger);
    ASSERT_GT(strength(unit), 30);

    // the next turn: a press let go at once on the same unit
    place("PlayerUnit-3", kClearSpot);
    // Stands in for the turn change, which would otherwise have to be played out before the unit
    // may be flicked again.
    playerController::canShoot = true;
    pointer(InputEvent::Type::PointerDown, kClearSpot);
    pointer(InputEvent::Type::PointerUp, kClearSpot);
    // The finger never left the unit, so the pull is zero. Were the distance of 3 kept from the
    // last pull, this release would flick at the old strength.
    EXPECT_FLOAT_EQ(strength(unit), 0);
    EXPECT_TRUE(playerController::canShoot);
    EXPECT_EQ(flicksCounted(), 1);
}

// An online match against the service's scripted other device.
class playerControllerOnlineTest : public playerControllerTest {
  protected:
    void SetUp() override {
        playerControllerTest::SetUp();
        goOnline();
        // Set before a match is started, so both start helpers below begin an online one.
        PlayerPrefs::setInt(prefkeys::GameMode, 3);
    }

    GlobalGameManager& startAsServer() {
        // The order settles the roles: the device that opens the room is the server. The queue is
        // drained in between so that the room exists before the other device looks for one.
        realtime_->createRoom(2);
        eng::ServiceQueue::drain();
        EXPECT_TRUE(remote().joinRandomRoom());
        eng::ServiceQueue::drain();
        return startMatch();
    }

    GlobalGameManager& startAsClient() {
        // Here the scripted device opens the room first, which leaves this device the part of the
        // client.
        remote().hostRoom();
        realtime_->joinRandomRoom();
        eng::ServiceQueue::drain();
        return startMatch();
    }

    ScriptedRemote& remote() { return realtime_->remote(); }

    std::vector<RealtimeList> sent(std::uint8_t code) {
        std::vector<RealtimeList> contents;
        for (const auto& event : remote().receivedEvents()) {
            if (event.code == code) {
                // An event without content is kept as an empty list, so the number of entries
                // still equals the number of events with this code.
                contents.push_back(event.content.value_or(RealtimeList{}));
            }
        }
        return contents;
    }

    // Room writes of this device, merged.
    RealtimeTable written() {
        RealtimeTable merged;
        for (const auto& update : remote().roomPropertyUpdates()) {
            // The scripted device writes to the room as well; its own updates are skipped so that
            // they cannot pass for ours.
            if (update.writerActor != remote().actorNumber()) {
                mergeInto(merged, update.changed);
            }
        }
        return merged;
    }

    static RealtimeList unitMotion(Vec3 velocity, Vec3 position, const std::string& name, std::int32_t ping) {
        // Must keep the order the controller sends and expects: velocity, position, unit name,
        // ping in milliseconds.
        return RealtimeList{velocity, position, name, ping};
    }
};

TEST_F(playerControllerOnlineTest, DeviceWithTheTurnSendsTheAimTheFlickItsCountsAndTheMovingUnits) {
    realtime_->setPing(40);
    auto& match = startAsServer();
    ASSERT_TRUE(match.myShootTurn);
    frames(3);
    EXPECT_TRUE(sent(playerController::unit_pos_code).empty()); // nothing moves, nothing is streamed
    // Drops what the start of the match produced, so the events and counts read below belong to
    // this flick.
    remote().clearLogs();

    GameObject& unit = place("PlayerUnit-3", kClearSpot);
    Vec3 finger = kClearSpot + Vec3{-2.5f, 0, 0};
    pull(unit, finger);
    // Code 1 goes out while aiming, with seven vectors that include the wedge's position first and
    // the circle's scale fifth. Code 2 must not appear until the finger is lifted.
    auto arrows = sent(1);
    ASSERT_FALSE(arrows.empty());
    EXPECT_TRUE((arrows.back().hasShape<Vec3, Vec3, Vec3, Vec3, Vec3, Vec3, Vec3>()));
    EXPECT_TRUE(near(arrows.back().get<Vec3>(0, {}), kClearSpot + Vec3{0, 0, 0.03f}));
    EXPECT_TRUE(near(arrows.back().get<Vec3>(4, {}),
                     GameObject::findWithTag("shootCircle")->transform().localScale()));
    EXPECT_TRUE(sent(2).empty());

    release(finger);
    EXPECT_EQ(sent(2).size(), 1u);
    ASSERT_EQ(sent(G::postShoot_evCode).size(), 1u);
    EXPECT_EQ(sent(G::postShoot_evCode)[0], RealtimeList{RealtimeValue("Player_2")});
    RealtimeTable counts = written();
    // The default of -1 tells a missing key from a written zero: the pull of 2.5 is a shot, yet
    // the pass count is published too, as 0.
    EXPECT_EQ(tableValue(counts, "serverPassCount", -1), 0);
    EXPECT_EQ(tableValue(counts, "serverShootCount", -1), 1);
    EXPECT_FALSE(counts.count("clientPassCount"));
    EXPECT_FALSE(counts.count("clientShootCount"));

    frames(2);
    auto motions = sent(playerController::unit_pos_code);
    ASSERT_FALSE(motions.empty());
    const RealtimeList& last = motions.back();
    ASSERT_TRUE((last.hasShape<Vec3, Vec3, std::string, std::int32_t>()));
    EXPECT_EQ(last.get<std::string>(2, ""), "PlayerUnit-3");
    EXPECT_EQ(last.get<std::int32_t>(3, 0), 40);
    // The unit keeps moving and slowing after the last message has left, so the values agree only
    // roughly.
    EXPECT_TRUE(near(last.get<Vec3>(0, {}), unit.getComponent<eng::Rigidbody>()->velocity(), 0.5f));
    EXPECT_TRUE(near(last.get<Vec3>(1, {}), unit.transform().position(), 0.5f));
    for (const auto& motion : motions) {
        EXPECT_EQ(motion.get<std::string>(2, ""), "PlayerUnit-3"); // only the moving unit
    }
}

TEST_F(playerControllerOnlineTest, ClientPublishesItsCountsUnderItsOwnKeysOnItsTurn) {
    auto& match = startAsClient();
    ASSERT_FALSE(match.myShootTurn);
    GameObject& unit = place("PlayerUnit-3", kClearSpot);
    // The unit is really moving here, so the silence checked below is due to the turn and not to a
    // lack of motion.
    unit.getComponent<eng::Rigidbody>()->setVelocity({3, 0, 0});
    frames(2);
    EXPECT_TRUE(sent(playerController::unit_pos_code).empty()); // the other device has the turn

    // The value false hands the turn to the client, as the assertion after the next frame
    // confirms.
    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(false)});
    frames(1);
    ASSERT_TRUE(match.myShootTurn);
    // The unit has slid away at speed 3 since it was placed, so it is brought back to rest on the
    // spot before the pull.
    place("PlayerUnit-3", kClearSpot);
    remote().clearLogs();
    // Just over the 1.5 a flick needs, and at about 23.64 still weak enough to be booked as a
    // pass.
    Vec3 finger = kClearSpot + Vec3{-1.52f, 0, 0}; // 21.888 x 1.08: a pass
    pull(unit, finger);
    release(finger);
    RealtimeTable counts = written();
    EXPECT_EQ(tableValue(counts, "clientPassCount", -1), 1);
    EXPECT_EQ(tableValue(counts, "clientShootCount", -1), 0);
    EXPECT_FALSE(counts.count("serverPassCount"));
}

TEST_F(playerControllerOnlineTest, DeviceWithoutTheTurnAppliesOneUnitMessageInEleven) {
    realtime_->setPing(40);
    startAsClient();
    const Vec3 velocity{4, -2, 0};
    // Half of each ping, averaged and turned into seconds. The divisions are on whole numbers, so
    // 61 / 2 is 30 and (20 + 30) / 2000 gives 0.025. A unit reported at (-9, 3) with velocity (4,
    // -2) must therefore land at (-8.9, 2.95).
    const float lead = (40 / 2 + 61 / 2) / 2000.0f; // 0.025 s
    // Names swap sides on arrival, since each device calls its own units PlayerUnit: a message
    // about PlayerUnit-3 moves Player2Unit-3 here, and the other way round.
    struct Message {
        std::optional<RealtimeList> content;
        const char* moves; // the unit expected to take the message, null for none
    };
    const Vec3 nowhere{std::numeric_limits<float>::quiet_NaN(), 0, -0.5f};
    std::vector<Message> messages;
    auto filler = [&] {
        // Fillers carry a valid motion to a place of their own, so one applied out of turn would
        // visibly move Player2Unit-5.
        messages.push_back({unitMotion(velocity, {-1, 7, -0.5f}, "PlayerUnit-5", 61), nullptr});
    };
    auto addAt = [&](size_t slot, Message message) {
        // The slot is a position counted from 1, and fillers are added until the next push lands
        // on it. Slots must therefore be asked for in rising order.
        while (messages.size() + 1 < slot) {
            filler();
        }
        messages.push_back(std::move(message));
    };
    // 2nd, 13th, 24th, 35th ... are applied; a content of the wrong shape is not counted
    addAt(2, {unitMotion(velocity, {-9, 3, -0.5f}, "PlayerUnit-3", 61), "Player2Unit-3"});
    messages.push_back({RealtimeList{velocity, velocity, "PlayerUnit-5"}, nullptr});
    messages.push_back({std::nullopt, nullptr});
    // The two malformed messages above take up places without being counted, so later slots shift
    // by two: 15 is the 13th counted message, 26 the 24th, 37 the 35th and 48 the 46th.
    addAt(15, {unitMotion(velocity, {-9, 3, -0.5f}, "Player2Unit-1", 61), "PlayerUnit-1"});
    addAt(26, {unitMotion(velocity, {-9, 3, -0.5f}, "Ball", 61), nullptr});        // not a unit
    addAt(37, {unitMotion(nowhere, {-9, 3, -0.5f}, "PlayerUnit-2", 61), nullptr}); // not a number
    // The two messages before this one were due but refused. That this one is applied shows a
    // refused message still uses up its turn in the count.
    addAt(48, {unitMotion(velocity, {-9, 3, -0.5f}, "PlayerUnit-4", 61), "Player2Unit-4"});
    Vec3 ballAt = object("Ball").transform().position();

    for (size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(eng::cat("message ", i + 1));
        for (const char* name :
             {"Player2Unit-3", "PlayerUnit-1", "Player2Unit-2", "Player2Unit-4", "Player2Unit-5"}) {
            // The units share one spot and are reset before each message. No frame runs in this
            // loop, so physics cannot push them apart and a change of position must come from the
            // message.
            place(name, kClearSpot);
        }
        remote().raiseEvent(playerController::unit_pos_code, messages[i].content);
        eng::ServiceQueue::drain();
        for (const char* name :
             {"Player2Unit-3", "PlayerUnit-1", "Player2Unit-2", "Player2Unit-4", "Player2Unit-5"}) {
            bool moved = object(name).transform().position() != kClearSpot;
            bool expected = messages[i].moves && std::string(messages[i].moves) == name;
            EXPECT_EQ(moved, expected) << name;
            if (expected) {
                EXPECT_TRUE(
                    near(object(name).transform().position(), Vec3{-9, 3, -0.5f} + velocity * lead, 1e-5f));
                EXPECT_TRUE(near(object(name).getComponent<eng::Rigidbody>()->velocity(), velocity, 1e-5f));
            }
        }
        EXPECT_TRUE(near(object("Ball").transform().position(), ballAt, 0));
    }
}

TEST_F(playerControllerOnlineTest, UnitMessagesNeverOverrideTheReceiversOwnTurn) {
    auto& match = startAsClient();
    auto send = [&] {
        place("Player2Unit-3", kClearSpot);
        remote().raiseEvent(playerController::unit_pos_code,
                            unitMotion({4, 0, 0}, {-9, 3, -0.5f}, "PlayerUnit-3", 0));
        eng::ServiceQueue::drain();
    };
    send(); // the first message only counts: the next would be applied
    // Held by reference, so the later check reads the live value. The message names PlayerUnit-3,
    // yet the count is seen to advance through PlayerUnit-2.
    auto& counter = controllerOf(object("PlayerUnit-2")).fixedCounter;
    ASSERT_EQ(counter, 1);

    remote().raiseEvent(G::turnChange_evCode, RealtimeList{RealtimeValue(false)});
    frames(1);
    ASSERT_TRUE(match.myShootTurn);
    // One message in eleven is applied, so with twelve at least one would move the unit if
    // messages were still counted during this device's turn.
    for (int i = 0; i < 12; ++i) {
        send();
        EXPECT_TRUE(near(object("Player2Unit-3").transform().position(), kClearSpot, 0));
    }
    EXPECT_EQ(counter, 1); // the count stands still while this device has the turn
}
