/*
 * Checks that a camera's conversions between world, view and screen undo each other and agree with
 * its rays, for perspective and orthographic cameras at several poses and window sizes. The
 * parameterised tests share a fixture that sets the screen size and builds the camera from the
 * case. The plain tests at the end compare against positions worked out by hand and check which
 * camera counts as the main one. Screen points carry their depth in z, measured along the camera's
 * forward axis and not along the ray.
 */
#include "engine/render/Camera.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    float fieldOfView;
    float orthographicSize;
    int width, height;
};

void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name;
}

void expectNear(Vec3 actual, Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Takes away the part of the offset that runs along the ray and measures what is left. This holds
// only for a direction of length 1, which the ray test checks before it calls this.
float distanceToLine(Vec3 point, const Ray& ray) {
    Vec3 offset = point - ray.origin;
    return (offset - ray.direction * Vec3::dot(offset, ray.direction)).length();
}

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {
  protected:
    void SetUp() override {
        const auto& c = GetParam();
        Screen::setSize(c.width, c.height);
        auto* object = GameObject::create("Camera", "MainCamera");
        object->transform().setPosition(c.position);
        object->transform().setEulerAngles(c.euler);
        camera = object->addComponent<Camera>();
        camera->orthographic = c.orthographic;
        camera->fieldOfView = c.fieldOfView;
        camera->orthographicSize = c.orthographicSize;
    }
    // The screen size outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { Screen::setSize(1280, 720); }

    std::vector<Vec2> screenPoints() const {
        auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        return {{0, 0}, {w, h}, {w / 2, h / 2}, {123.5f, 456.25f}, {w - 1, 3}};
    }

    // As a member it exists before SetUp creates the camera object.
    Engine engine;
    Camera* camera = nullptr;
};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
    for (float depth : {0.3f, 1.0f, 7.5f, 40.0f}) {
        for (Vec2 point : screenPoints()) {
            Vec3 world = camera->screenToWorldPoint({point.x, point.y, depth});
            expectNear(camera->worldToScreenPoint(world), {point.x, point.y, depth}, 0.02f);
        }
    }
}

TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
    const Transform& t = camera->transform();
    for (Vec3 local : {Vec3{0, 0, 5}, Vec3{-2, 1.5f, 12}, Vec3{3, -4, 30}, Vec3{0.25f, 0.5f, 0.4f}}) {
        // The point is built from the camera's own axes, so local.z is the depth the screen point
        // must report, however the camera is turned.
        Vec3 world = t.position() + t.right() * local.x + t.up() * local.y + t.forward() * local.z;
        Vec3 screen = camera->worldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-3f);
        // The allowed error grows with depth, from 0.0014 at 0.4 to 0.031 at 30, as rounding on
        // screen spreads with distance.
        expectNear(camera->screenToWorldPoint(screen), world, 1e-3f * (1 + local.z));
    }
}

TEST_P(CameraRoundTrip, RayRunsThroughTheScreenPointAtEveryDepth) {
    for (Vec2 point : screenPoints()) {
        Ray ray = camera->screenPointToRay(point);
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        Vec3 originOnScreen = camera->worldToScreenPoint(ray.origin);
        // Rays start on the near clip plane and not at the camera's position.
        expectNear(originOnScreen, {point.x, point.y, camera->nearClip}, 0.02f);
        for (float depth : {1.0f, 10.0f, 100.0f}) {
            Vec3 world = camera->screenToWorldPoint({point.x, point.y, depth});
            EXPECT_LT(distanceToLine(world, ray), 1e-4f * (1 + depth));
            EXPECT_GT(Vec3::dot(world - ray.origin, ray.direction), 0);
        }
        // Orthographic rays are all parallel to the view, whichever screen point they pass
        // through.
        if (GetParam().orthographic) {
            expectNear(ray.direction, camera->transform().forward(), 1e-5f);
        }
    }
}

TEST_P(CameraRoundTrip, ViewFrameAgreesWithTheScreenMapping) {
    const Transform& t = camera->transform();
    Vec3 world = t.position() + t.right() * 1.5f + t.up() * -0.5f + t.forward() * 9;
    Vec3 view = camera->worldToViewPoint(world);
    // View space has x to the right, y up and z forward, so the three factors above come back
    // unchanged.
    expectNear(view, {1.5f, -0.5f, 9}, 1e-4f);
    expectNear(camera->viewToScreenPoint(view), camera->worldToScreenPoint(world), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTrip,
    ::testing::Values(
        CameraCase{"perspective_straight", false, {0, 0, -20}, {0, 0, 0}, 60, 5, 1280, 720},
        CameraCase{"perspective_rotated", false, {3, -2, 5}, {30, 45, 10}, 45, 5, 1280, 720},
        CameraCase{"perspective_looking_down_square", false, {0, 10, 0}, {90, 0, 0}, 60, 5, 800, 800},
        CameraCase{"orthographic_straight", true, {0, 0, -20}, {0, 0, 0}, 60, 5, 1280, 720},
        CameraCase{"orthographic_rotated_portrait", true, {1, 2, 3}, {-20, 120, 35}, 60, 7.5f, 720, 1280}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(CameraProjection, KnownPointsOfTheMatchCamera) {
    Engine engine;
    Screen::setSize(1280, 720);
    auto* object = GameObject::create("Camera", "MainCamera");
    object->transform().setPosition({0, 0, -20});
    auto* camera = object->addComponent<Camera>();

    expectNear(camera->worldToScreenPoint({0, 0, 0}), {640, 360, 20}, 1e-3f);
    // Half of the default 60 degree vertical field of view, at distance 20, gives a half height of
    // about 11.55. Multiplied by 16 / 9, that point lands in the top right corner.
    float top = 20 * std::tan(30 * kDeg2Rad);
    expectNear(camera->worldToScreenPoint({top * 16 / 9, top, 0}), {1280, 720, 20}, 0.01f);
    // Units stand at z = -0.5, nearer than the pitch: the same point on screen, a smaller depth.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, -0.5f}).z, 19.5f, 1e-4f);

    camera->orthographic = true;
    camera->orthographicSize = 5;
    // The orthographic size is half the view's height, so the view reaches 5 down and about 8.89
    // to the left. That corner is screen (0, 0), and the depth is 3 + 20.
    expectNear(camera->worldToScreenPoint({-5.0f * 16 / 9, -5, 3}), {0, 0, 23}, 0.01f);
    EXPECT_EQ(Camera::main(), camera);
}

TEST(CameraProjection, MainCameraIsTheActiveTaggedOne) {
    Engine engine;
    auto* untagged = GameObject::create("Other")->addComponent<Camera>();
    // This one has the tag and is created before the expected camera, so it would be picked if
    // inactive objects were not passed over.
    auto* hidden = GameObject::create("Hidden", "MainCamera");
    hidden->addComponent<Camera>();
    hidden->setActive(false);
    auto* shown = GameObject::create("Shown", "MainCamera")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), shown);
    EXPECT_NE(Camera::main(), untagged);
}

} // namespace
