/*
 * Feeds pointer events through the engine and checks where an object carrying mouseFollow ends up.
 * The fixture loads the match and picks the scene's marker by tag; a test then moves the pointer,
 * lets one frame run and reads the position back. The first test projects that position to the
 * screen again, the second covers a follower without a camera and one whose camera looks away.
 */
#include "game/pitch/mouseFollow.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/MathExpect.h"
#include "tests/support/MatchFixture.h"

using eng::GameObject;
using eng::InputEvent;
using eng::Vec2;
using eng::Vec3;

class mouseFollowTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        load();
        // The marker belongs to the loaded match, so this lookup has to follow load().
        marker_ = GameObject::findWithTag("mouseHelperBegin");
        follow_ = marker_->getComponent<mouseFollow>();
    }

    void pointerAt(Vec2 screen) {
        InputEvent event{InputEvent::Type::PointerMove, 0, screen};
        engine_->runFrame(kFrame, std::span<const InputEvent>(&event, 1));
    }

    GameObject* marker_ = nullptr;
    mouseFollow* follow_ = nullptr;
};

TEST_F(mouseFollowTest, MarkerStaysUnderThePointerOnThePlaneOfTheUnits) {
    ASSERT_NE(follow_, nullptr);
    EXPECT_EQ(follow_->cam, eng::Camera::main());
    EXPECT_FLOAT_EQ(follow_->zOffset, -0.5f);

    // a camera tilted towards the pitch as well as the match camera that looks straight at it
    auto* tilted = GameObject::create("TiltedCamera");
    tilted->transform().setPosition({2, -14, -12});
    tilted->transform().setEulerAngles({-40, 0, 0});
    auto* tiltedCamera = tilted->addComponent<eng::Camera>();

    const Vec2 points[] = {{0, 0}, {640, 360}, {1280, 720}, {100, 650}, {1200, 40}};
    for (eng::Camera* camera : {eng::Camera::main(), tiltedCamera}) {
        follow_->cam = camera;
        for (Vec2 screen : points) {
            SCOPED_TRACE(eng::cat(camera->gameObject().name(), " at ", screen.x, ", ", screen.y));
            pointerAt(screen);
            Vec3 at = marker_->transform().position();
            EXPECT_FLOAT_EQ(at.z, -0.5f);
            EXPECT_TRUE(near(follow_->tmpPosition, at, 1e-4f));
            // Any point along the pointer's ray projects to the same pixel, so this round trip
            // proves x and y only together with the depth check above.
            Vec3 seen = camera->worldToScreenPoint(at);
            EXPECT_NEAR(seen.x, screen.x, 0.01);
            EXPECT_NEAR(seen.y, screen.y, 0.01);
        }
    }
}

TEST_F(mouseFollowTest, MarkerStartsOnItsPlaneAndStaysWhereThePointerMissesIt) {
    auto* object = GameObject::create("Marker");
    // Starts off the plane on purpose: the first frame must change z from -7 to -1 and leave x and
    // y alone.
    object->transform().setPosition({3, 4, -7});
    auto* follow = object->addComponent<mouseFollow>();
    follow->zOffset = -1;
    frames(1);
    EXPECT_TRUE(near(object->transform().position(), {3, 4, -1})); // no camera: only the plane is set

    // a camera looking away from the plane finds no point under the pointer
    auto* away = GameObject::create("AwayCamera");
    away->transform().setPosition({0, 0, -5});
    // Turned half round at z -5, the camera looks towards lower z, while the marker's plane at z
    // -1 lies behind it.
    away->transform().setEulerAngles({0, 180, 0});
    follow->cam = away->addComponent<eng::Camera>();
    pointerAt({640, 360});
    EXPECT_TRUE(near(object->transform().position(), {3, 4, -1}));
}
