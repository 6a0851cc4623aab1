/*
 * Covers what dresses a match around the play: stadium and pitch looks, the shadow switch, the
 * finger tutorial, weather and the fly-to-meter effect. Stored settings are written before the
 * scene loads, since the behaviours read them then, and the results are read from renderers,
 * transforms and the log. Input goes through real pointer events at screen points. Tests that need
 * many draws or exact motion register small scenes of their own, so nothing else moves or costs
 * time. Random choices are made repeatable by seeding just before each load.
 */
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/pitch/FingerTutorial.h"
#include "game/pitch/FlyToMeter.h"
#include "game/pitch/SoccerFieldBgController.h"
#include "game/pitch/SoccerFieldMeshController.h"
#include "game/pitch/SunShadowController.h"
#include "game/pitch/WeatherEffectManager.h"
#include "game/pitch/WeatherParticles.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

using eng::GameObject;
using eng::PlayerPrefs;
using Type = eng::InputEvent::Type;

namespace {

// Looked up on each call, because the tests load the scene several times and each load replaces
// the objects.
SoccerFieldBgController& field() {
    return *GameObject::find("SoccerField")->getComponent<SoccerFieldBgController>();
}
SoccerFieldMeshController& stadium() {
    return *GameObject::find("Stadium")->getComponent<SoccerFieldMeshController>();
}
eng::MeshRenderer& rendererOf(const char* name) {
    return *GameObject::find(name)->getComponent<eng::MeshRenderer>();
}

} // namespace

class PitchDressingTest : public MatchFixture {
  protected:
    void tapAt(eng::Vec3 world) {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(world);
        const eng::InputEvent down{Type::PointerDown, 0, {p.x, p.y}};
        // Press and release go into two separate frames at the same point, so the game sees a full
        // tap with a frame of its own for each half.
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{Type::PointerUp, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&up, 1});
    }
    void tap(const char* name) { tapAt(GameObject::find(name)->transform().position()); }
};

TEST_F(PitchDressingTest, StoredStadiumDressesPitchAndModelAndATournamentDrawsItsOwn) {
    PlayerPrefs::setInt(prefkeys::GameStadium, 7);
    load();
    frames(1);
    EXPECT_EQ(field().selectedFieldId, 7);
    EXPECT_EQ(stadium().selectedFieldId, 7);
    EXPECT_EQ(rendererOf("SoccerField").material.texture, field().availableFields[7].texture);
    EXPECT_EQ(rendererOf("Stadium").customMesh, stadium().availableStadiums[7].stadiumMesh);
    EXPECT_EQ(field().availableFields.size(), 10u);

    // a tournament ignores the stored stadium; each behaviour uses the index it drew
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    // The pitch and the stadium model draw separately, so they can agree by chance under one seed.
    // Six seeds have to show at least one difference, which rules out a shared draw.
    bool differed = false;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        eng::Random::seed(seed);
        load();
        frames(1);
        EXPECT_EQ(field().selectedFieldId, field().randomFieldId);
        EXPECT_EQ(stadium().selectedFieldId, stadium().randomFieldId);
        EXPECT_EQ(rendererOf("Stadium").material.texture,
                  stadium()
                      .availableStadiums[static_cast<size_t>(stadium().randomFieldId)]
                      .stadiumMaterial.texture);
        differed = differed || field().randomFieldId != stadium().randomFieldId;
    }
    EXPECT_TRUE(differed);
}

TEST_F(PitchDressingTest, StadiumIdOutsideTheListShowsTheFirstWithAWarning) {
    PlayerPrefs::setInt(prefkeys::GameStadium, 42);
    load();
    frames(1);
    // An id outside 0 to 9 falls back to entry 0 in both behaviours, not to the nearest valid
    // entry, so 42 does not become 9.
    EXPECT_EQ(field().selectedFieldId, 0);
    EXPECT_EQ(stadium().selectedFieldId, 0);
    EXPECT_TRUE(eng::Log::contains("\"GameStadium\" holds 42, which is not in 0..9; using 0"));
}

TEST_F(PitchDressingTest, ShadowButtonTogglesOncePerSecondAndHidesEveryPieceShadow) {
    load();
    frames(2);
    auto& sun = *GameObject::find("Sun")->getComponent<SunShadowController>();
    auto* light = GameObject::find("Sun")->getComponent<eng::Light>();
    auto* unit = GameObject::find("PlayerUnit-1");
    auto* shadow = &unit->transform().find("Shadow")->gameObject();
    auto* shadowRenderer = shadow->getComponent<eng::MeshRenderer>();
    EXPECT_TRUE(shadowRenderer->enabled);
    // it lies off the unit, away from the sun, on the pitch
    eng::Vec3 offset = shadow->transform().position() - unit->transform().position();
    // The shadow lies to the right of the unit and below it. The larger z checked last puts it
    // farther from the camera, behind the unit on the pitch.
    EXPECT_GT(offset.x, 0);
    EXPECT_LT(offset.y, 0);
    EXPECT_GT(shadow->transform().position().z, unit->transform().position().z);

    tap("SunShadowBtn");
    tap("SunShadowBtn"); // inside the second the gate is closed
    // Two accepted taps would have brought the state back to 1. The state 0 together with a single
    // log line shows that the second tap was dropped, not queued.
    EXPECT_EQ(sun.shadowState, 0);
    EXPECT_EQ(light->shadows, eng::LightShadows::None);
    EXPECT_EQ(eng::Log::count("Shadow is: 0"), 1u);
    // The switch reaches the pieces as well as the light: shadows are flat objects with renderers
    // of their own, so turning off the light's shadows alone would leave them visible.
    EXPECT_FALSE(shadowRenderer->enabled);
    EXPECT_FALSE(GameObject::find("BallShadow")->getComponent<eng::MeshRenderer>()->enabled);

    // 1.1 s is just past the one-second gate, so this tap counts again.
    seconds(1.1);
    tap("SunShadowBtn");
    EXPECT_EQ(sun.shadowState, 1);
    EXPECT_EQ(light->shadows, eng::LightShadows::Soft);
    EXPECT_TRUE(eng::Log::contains("Shadow is: 1"));
    EXPECT_TRUE(shadowRenderer->enabled);
}

TEST_F(PitchDressingTest, FingerStrokesRepeatUntilTheFirstTouchPutsTheTutorialAway) {
    load();
    quietComputer();
    auto* group = GameObject::find("FingerTutorial");
    auto* finger = GameObject::find("Finger");
    auto& tutorial = *finger->getComponent<FingerTutorial>();
    frames(1);
    // The group is parked at z -100 instead of being switched off, so its components keep running
    // during the delay.
    EXPECT_EQ(group->transform().position().z, -100); // out of view for the first second
    seconds(1);
    EXPECT_EQ(group->transform().position(), (eng::Vec3{-3.5f, -4.5f, -4}));
    // A stroke runs 7 units to the left in the finger's local frame, so x falls on the way out.
    EXPECT_EQ(tutorial.fingerEndPos, (tutorial.fingerStartPos + eng::Vec3{-7, 0, 0}));

    seconds(1); // half way out: the dotted line has grown with the finger
    float x = finger->transform().localPosition().x;
    // The margin of 1 at both ends only asks that the finger is clearly under way, so the test
    // does not depend on the exact easing.
    EXPECT_LT(x, tutorial.fingerStartPos.x - 1);
    EXPECT_GT(x, tutorial.fingerEndPos.x + 1);
    auto* dotline = GameObject::find("Dotline");
    EXPECT_GT(dotline->transform().localScale().x, 0.2f);
    EXPECT_LT(dotline->transform().localScale().x, 0.9f);
    // About 3.3 s after the load the finger is hidden on its way back; 0.6 s later it is visible
    // and already left of its start, which marks a new stroke.
    seconds(1.3); // out, and on the way back hidden
    EXPECT_FALSE(finger->getComponent<eng::MeshRenderer>()->enabled);
    seconds(0.6); // the next stroke has begun
    EXPECT_TRUE(finger->getComponent<eng::MeshRenderer>()->enabled);
    EXPECT_LT(finger->transform().localPosition().x, tutorial.fingerStartPos.x);

    // Strokes alone do not count as passing the tutorial; the key changes with the touch.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TutorialIsPassed), 0);
    tapAt({0, -8, 0}); // anywhere
    EXPECT_FALSE(group->activeSelf());
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TutorialIsPassed), 1);
}

TEST_F(PitchDressingTest, WeatherComesOneMatchInFourAtItsPlaceAndMoves) {
    struct Place {
        eng::Vec3 position, rotation;
    };
    const Place places[] = {{{0, 5, -16}, {0, 0, 0}},
                            {{0, 0, -35}, {90, 0, 0}},
                            {{0, 2, -35}, {90, 0, 0}},
                            {{0, 4, -10}, {90, 0, 0}}};
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(WeatherEffectManager::positionOf(id), places[id].position) << id;
        EXPECT_EQ(WeatherEffectManager::rotationOf(id), places[id].rotation) << id;
    }
    // An id past the last effect gives the origin instead of failing.
    EXPECT_EQ(WeatherEffectManager::positionOf(4), (eng::Vec3{0, 0, 0}));

    // a bare manager over empty effects, so many matches' draws stay cheap
    int withWeather = 0;
    std::array<int, 4> seen{};
    // At one match in four, 200 seeds give 50 on average with a spread of about 6, so the bounds
    // of 30 and 70 lie more than three spreads away. The seeds are fixed, so the result is the
    // same on each run.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        eng::SceneManager::registerScene("WeatherOnly", 90, [] {
            auto* manager = GameObject::create("Manager")->addComponent<WeatherEffectManager>();
            for (int i = 0; i < 4; ++i) {
                // The factory names its object "Effect", but the lookup below asks for
                // "WeatherEffect", so it also checks that the manager renames what it creates.
                manager->availableEffects.push_back([] { return GameObject::create("Effect"); });
            }
        });
        eng::Random::seed(seed);
        ASSERT_TRUE(eng::SceneManager::loadNow("WeatherOnly"));
        frames(1);
        auto* manager = GameObject::find("Manager")->getComponent<WeatherEffectManager>();
        if (auto* effect = GameObject::find("WeatherEffect")) {
            ++withWeather;
            ++seen[static_cast<size_t>(manager->effectId)];
            EXPECT_EQ(effect->transform().position(), places[manager->effectId].position);
            // The y of the forward axis is enough to tell the two rotations apart: it is 0 when
            // unrotated and has length 1 after a quarter turn about x.
            eng::Vec3 forward = effect->transform().forward();
            eng::Vec3 expected = eng::Quat::euler(places[manager->effectId].rotation) * eng::Vec3{0, 0, 1};
            EXPECT_NEAR(forward.y, expected.y, 1e-4f);
        }
    }
    EXPECT_GT(withWeather, 30);
    EXPECT_LT(withWeather, 70);
    // The total alone would also pass if one effect were always drawn, so each of the four has to
    // turn up at least once.
    for (int count : seen) {
        EXPECT_GT(count, 0);
    }
}

TEST_F(PitchDressingTest, WeatherParticlesDriftAndStayOverThePitch) {
    eng::SceneManager::registerScene("Rain", 91, [] {
        auto* object = GameObject::create("Rain");
        object->transform().setPosition({0, 0, -35});
        // The object is moved and turned on purpose, so that its local frame differs from the
        // world and a mix-up of the two shows in the checks below.
        object->transform().setEulerAngles({90, 0, 0});
        object->addComponent<eng::MeshRenderer>();
        auto* particles = object->addComponent<WeatherParticles>();
        particles->look.count = 50;
        particles->look.volumeMin = {-10, -5, -2};
        particles->look.volumeMax = {10, 5, 0};
        particles->look.velocity = {0, -12, 2};
    });
    ASSERT_TRUE(eng::SceneManager::loadNow("Rain"));
    frames(1);
    auto* object = GameObject::find("Rain");
    auto& particles = *object->getComponent<WeatherParticles>();
    auto* renderer = object->getComponent<eng::MeshRenderer>();
    ASSERT_EQ(particles.particleCount(), 50);
    ASSERT_TRUE(renderer->customMesh);
    // Each particle is a quad with four corners, so 50 particles need 200 vertices.
    EXPECT_EQ(renderer->customMesh->vertices.size(), 200u);
    eng::Vec3 before = particles.particlePosition(0);
    frames(3);
    EXPECT_NE(particles.particlePosition(0), before);
    // In 5 s a particle falls 60 units through a volume 10 high and drifts 10 through a depth of
    // 2, so it has to wrap several times on both axes.
    seconds(5); // far more than the volume's height: they come back in at the top
    for (int i = 0; i < particles.particleCount(); ++i) {
        eng::Vec3 p = particles.particlePosition(i);
        // The bounds are those of the volume itself, although the object sits at z -35, so
        // particlePosition reports world places and the volume is not shifted by the object.
        EXPECT_GE(p.y, -5);
        EXPECT_LE(p.y, 5);
        EXPECT_GE(p.z, -2);
        EXPECT_LE(p.z, 0);
    }
    // the mesh is in the object's own frame: its first corner sits by the first particle in the world
    eng::Vec3 corner = object->transform().transformPoint(renderer->customMesh->vertices[0].position);
    EXPECT_LT(eng::Vec3::distance(corner, particles.particlePosition(0)), 1.0f);
}

TEST_F(PitchDressingTest, FlyToMeterClosesOnTheMeterAndIsRemovedAfterTwoSeconds) {
    eng::SceneManager::registerScene("Fly", 92, [] {
        auto* meter = GameObject::create("Meter");
        meter->transform().setPosition({10, 0, 0});
        auto* coin = GameObject::create("Coin");
        coin->addComponent<FlyToMeter>()->meter = meter;
    });
    ASSERT_TRUE(eng::SceneManager::loadNow("Fly"));
    frames(1);
    auto* coin = GameObject::find("Coin");
    float first = coin->transform().position().x;
    // Each frame covers the share kFrame x 2.5 of the remaining distance. The step shrinks as the
    // coin gets closer, so it nears the meter without overshooting.
    EXPECT_NEAR(first, 10 * kFrame * 2.5f, 1e-4f); // a share of the distance per frame
    frames(1);
    EXPECT_NEAR(coin->transform().position().x, first + (10 - first) * kFrame * 2.5f, 1e-4f);
    seconds(1.8);
    // The coin is looked up by name again, because the pointer taken earlier is no longer valid
    // once the object is removed. It is still there shortly before 2 s and gone shortly after.
    ASSERT_NE(GameObject::find("Coin"), nullptr);
    seconds(0.3);
    EXPECT_EQ(GameObject::find("Coin"), nullptr);
}
