/*
 * Exercises small display components: camera fixes for squarish screens, a frame counter, a mesh
 * stretched over a rectangle, and several looping animators. Each test builds its objects by code,
 * runs frames of 1/30 s and compares the result with values worked out from the elapsed time or
 * the screen size. The screen size is global state, so the fixture sets it before and after each
 * test.
 */
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/scenes/SceneKit.h"
#include "game/shell/AlphaAnimator.h"
#include "game/shell/CameraResolutionFixer.h"
#include "game/shell/CameraResolutionManager.h"
#include "game/shell/CanvasMesh.h"
#include "game/shell/FpsCounter.h"
#include "game/shell/HeartBeatAnimationEffect.h"
#include "game/shell/LoadingRotater.h"
#include "game/shell/OrthoCameraResolutionManager.h"
#include "game/shell/RotateObject.h"
#include "game/shell/Rotator.h"
#include "game/shell/ScaleAnimator.h"

#include <gtest/gtest.h>

using eng::GameObject;

namespace {

constexpr float kFrame = 1.0f / 30;

class ScreenHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::clear();
        eng::Screen::setSize(1280, 720);
    }
    // The engine ends before the size is put back, so no camera fix is left to react to the
    // change.
    void TearDown() override {
        engine_.reset();
        eng::Screen::setSize(1280, 720);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->runFrame(kFrame);
        }
    }
    // Built together with the fixture and so before SetUp() sets the screen size.
    std::unique_ptr<eng::Engine> engine_ = std::make_unique<eng::Engine>();
};

TEST_F(ScreenHelpersTest, CameraFixesApplyAtRatioOneAndAHalfOrLessAndFollowResizes) {
    struct Case {
        int width, height;
        bool squared;
    };
    for (const Case& c :
         {Case{800, 600, true}, Case{1200, 800, true}, Case{1280, 720, false}, Case{1280, 800, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        eng::Screen::setSize(c.width, c.height);
        eng::Log::clear();
        auto* perspective = scenekit::object("Perspective", "Untagged", {0, 0, 0});
        // 60, 10 and the badge's place are the values a wide screen must show. The fix makes them
        // 70 and 13.5, shrinks the badge to 0.8 in x and y, and lifts it from y 2 to 2.2.
        perspective->addComponent<eng::Camera>()->fieldOfView = 60;
        perspective->addComponent<CameraResolutionManager>();
        auto* flat = scenekit::object("Flat", "Untagged", {0, 0, 0});
        auto* flatCamera = flat->addComponent<eng::Camera>();
        flatCamera->orthographic = true;
        flatCamera->orthographicSize = 10;
        flat->addComponent<OrthoCameraResolutionManager>();
        auto* badge = scenekit::object("Badge", "Untagged", {1, 2, 3});
        badge->addComponent<CameraResolutionFixer>();
        frames(1);
        // The cast matters: 800 / 600 in whole numbers would be 1.
        EXPECT_FLOAT_EQ(CameraResolutionManager::screenRatio, static_cast<float>(c.width) / c.height);
        EXPECT_EQ(perspective->getComponent<eng::Camera>()->fieldOfView, c.squared ? 70 : 60);
        EXPECT_EQ(flatCamera->orthographicSize, c.squared ? 13.5f : 10);
        EXPECT_EQ(badge->transform().localScale(), c.squared ? eng::Vec3(0.8f, 0.8f, 1) : eng::Vec3(1, 1, 1));
        EXPECT_EQ(badge->transform().localPosition(), c.squared ? eng::Vec3(1, 2.2f, 3) : eng::Vec3(1, 2, 3));
        EXPECT_EQ(eng::Log::contains("Squared shape screen detected! Applying the fix..."), c.squared);
        // the window is made wide (or square) while the screen runs
        eng::Screen::setSize(c.squared ? 1280 : 800, c.squared ? 720 : 600);
        frames(1);
        EXPECT_EQ(perspective->getComponent<eng::Camera>()->fieldOfView, c.squared ? 60 : 70);
        EXPECT_EQ(flatCamera->orthographicSize, c.squared ? 10 : 13.5f);
        EXPECT_EQ(badge->transform().localScale(), c.squared ? eng::Vec3(1, 1, 1) : eng::Vec3(0.8f, 0.8f, 1));
        // The next round uses the same names and adds cameras again, so this round's objects are
        // destroyed and a frame is run before it begins.
        for (auto* made : {perspective, flat, badge}) {
            GameObject::destroy(made);
        }
        frames(1);
    }
}

TEST_F(ScreenHelpersTest, FpsCounterCountsFramesOverRealTimeAndOutlivesTheScene) {
    eng::SceneManager::registerScene("Empty", 30, [] {});
    eng::SceneManager::loadNow("Empty");
    FpsCounter::create();
    // 32 frames are about 1.07 s, just over one second, enough for a first count to be shown.
    frames(32);
    auto* counter = GameObject::find("FpsCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getComponent<eng::UIText>()->text, "FPS: 30");
    eng::SceneManager::loadNow("Empty");
    frames(1);
    // The scene builder is empty, so the same pointer means the object itself survived and wasn't
    // made again.
    EXPECT_EQ(GameObject::find("FpsCounter"), counter);
}

TEST_F(ScreenHelpersTest, CanvasMeshStretchesItsMeshOverTheRectangle) {
    auto* object = scenekit::object("Canvas", "Untagged", {0, 0, 0});
    auto* canvas = object->addComponent<CanvasMesh>();
    // Rebuilding without a mesh is allowed and leaves both lists empty.
    canvas->rebuild();
    EXPECT_TRUE(canvas->vertices.empty()) << "no mesh draws nothing";
    EXPECT_TRUE(canvas->indices.empty());

    // a triangle over x 2..6, y 1..3 with one texture coordinate too few
    canvas->pivot = {0.5f, 0.5f};
    canvas->colour = {1, 0, 0, 1};
    // The mesh's own bounds are mapped to the 200 by 100 rectangle around its centre. x 2..6
    // becomes -100..100, so x 4 lands on 0; y 1..3 becomes -50..50.
    canvas->setSize({200, 100});
    canvas->setMesh({{{2, 1, 0}, {6, 1, 0}, {4, 3, 0}}, {{0, 0}, {1, 0}}, {0, 1, 2}});
    ASSERT_EQ(canvas->vertices.size(), 3u);
    EXPECT_EQ(canvas->vertices[0].position, (eng::Vec2{-100, -50}));
    EXPECT_EQ(canvas->vertices[1].position, (eng::Vec2{100, -50}));
    EXPECT_EQ(canvas->vertices[2].position, (eng::Vec2{0, 50}));
    EXPECT_EQ(canvas->vertices[2].uv, (eng::Vec2{0, 0})) << "too few coordinates: all zero";
    EXPECT_EQ(canvas->vertices[1].colour, (eng::Vec4{1, 0, 0, 1}));
    EXPECT_EQ(canvas->indices, (std::vector<int>{0, 1, 2}));

    // The point (4, 3) is (0, 50) in the rectangle. The object stands in the middle of the 1280 by
    // 720 screen, at (640, 360), which gives (640, 410). The inverse must lead back to the mesh's
    // own coordinates.
    const eng::Vec3 onScreen = canvas->TransformVertex({4, 3, 0});
    EXPECT_NEAR(onScreen.x, 640, 1e-3);
    EXPECT_NEAR(onScreen.y, 410, 1e-3);
    const eng::Vec3 back = canvas->InverseTransformVertex(onScreen);
    EXPECT_NEAR(back.x, 4, 1e-4);
    EXPECT_NEAR(back.y, 3, 1e-4);

    // This is a copy; changing it has no effect on the canvas until setMesh() is called.
    auto broken = canvas->Mesh();
    // With 3 vertices the valid indices are 0 to 2, and as this is the only triangle, nothing
    // remains.
    broken.triangles = {0, 1, 7}; // an index past the vertices drops its triangle
    canvas->setMesh(broken);
    EXPECT_TRUE(canvas->indices.empty());
}

TEST_F(ScreenHelpersTest, DecorativeAnimatorsCycleAndComeBackToTheirStart) {
    auto* blinking = scenekit::quad("Blink", {0, 0, 0}, {1, 1, 1}, {1, 1, 1, 1});
    blinking->addComponent<AlphaAnimator>();
    // A width of 2 instead of 1 shows that the beat scales the object's own size: the peak must be
    // 2.4, not 1.2.
    auto* beating = scenekit::quad("Beat", {0, 0, 0}, {2, 1, 1}, {1, 1, 1, 1});
    beating->addComponent<HeartBeatAnimationEffect>();
    auto* wheel = scenekit::object("Wheel", "Untagged", {0, 0, 0});
    auto* rotater = wheel->addComponent<LoadingRotater>();
    rotater->speed = 90;
    rotater->clockwise = true;
    auto* ball = scenekit::object("Ball", "Untagged", {0, 0, 0});
    ball->addComponent<Rotator>();
    auto* trophy = scenekit::object("Trophy", "Untagged", {0, 0, 0});
    trophy->addComponent<RotateObject>();
    auto* highlight = scenekit::object("Highlight", "Untagged", {0, 0, 0});
    highlight->addComponent<ScaleAnimator>();

    // A reference into the live material, so each frame's new value is read without another
    // lookup.
    auto& alpha = blinking->getComponent<eng::MeshRenderer>()->material.colour.w;
    std::vector<float> seen;
    for (int i = 0; i < 80; ++i) {
        frames(1);
        seen.push_back(alpha);
    }
    std::vector<int> darkest; // frames where the blink is at its faintest
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        // Strictly less on the left but less or equal on the right, so two equal lowest frames in
        // a row count once, at the first. The outermost frames are left out for want of a
        // neighbour.
        if (seen[i] < seen[i - 1] && seen[i] <= seen[i + 1]) {
            darkest.push_back(static_cast<int>(i));
        }
    }
    ASSERT_GE(darkest.size(), 2u);
    EXPECT_LT(seen[static_cast<size_t>(darkest[0])], 0.05f);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.99f);
    // 2 / 1.85 s is about 32.4 frames. Minima fall on whole frames, so a distance of 31 to 34
    // frames passes.
    EXPECT_NEAR((darkest[1] - darkest[0]) * kFrame, 2 / 1.85f, 2 * kFrame) << "one blink about 1.08 s";
    float largest = 2;
    int backAtRest = 0;
    bool wasAtRest = true;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        const float x = beating->transform().localScale().x;
        largest = std::max(largest, x);
        // Compared exactly: a beat that ended merely close to 2 would never count as rest.
        const bool atRest = x == 2;
        // Counts only the step from beating to rest. wasAtRest starts as true, so a rest at the
        // very beginning isn't counted as a return.
        backAtRest += atRest && !wasAtRest ? 1 : 0;
        wasAtRest = atRest;
    }
    EXPECT_NEAR(largest, 2 * 1.2f, 1e-4);
    EXPECT_GE(backAtRest, 3) << "it beats again and again, settling exactly on its own size";
    // the wheel turns clockwise (negative z), the ball spins about z while facing the camera
    const float seconds = static_cast<float>(eng::Time::time());
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 360 - std::fmod(90 * seconds, 360.0f), 0.5f);
    const eng::Vec3 euler = ball->transform().eulerAngles();
    EXPECT_NEAR(euler.y, 180, 1e-2);
    // 40 degrees per second for 7.67 s makes about 307, still within the first turn.
    EXPECT_NEAR(euler.z, std::fmod(seconds * 40, 360.0f), 0.5f);
    EXPECT_NEAR(trophy->transform().eulerAngles().y, std::fmod(7 * seconds, 360.0f), 0.5f);
    EXPECT_NEAR(highlight->transform().eulerAngles().z, 360 - std::fmod(90 * seconds, 360.0f), 0.5f);
    // An exact comparison, so the scale has to stand on this value and not just near it.
    EXPECT_EQ(highlight->transform().localScale(), (eng::Vec3{2.2f, 2.2f, 0.001f}));
}

} // namespace
