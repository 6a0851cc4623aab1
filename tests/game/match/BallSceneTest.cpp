/*
 * Checks the ball as the scene builds it: its parts, its look and how it behaves between the
 * boards. The part and position checks only load a scene, so they see the ball before any frame
 * has moved it. The drawing and rebound checks start a full match and use the fixture's ball.
 */
#include "engine/audio/AudioSource.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/match/BallTrail.h"
#include "game/scenes/PitchLayout.h"
#include "tests/game/match/BallFixture.h"

#include <string>

using eng::Vec3;

class BallSceneTest : public BallFixture {};

TEST_F(BallSceneTest, BothMatchScenesHaveOneBallOnTheKickOffSpotWithItsParts) {
    for (const char* scene : {"Game-c#", "Penalty-c#"}) {
        load(scene);
        auto balls = eng::GameObject::findGameObjectsWithTag("ball");
        ASSERT_EQ(balls.size(), 1u) << scene;
        auto* ball = balls[0];
        // The depth is still the spawn value because no frame has run since load.
        EXPECT_EQ(ball->transform().position(), (Vec3{0, -0.81f, -0.7f})) << scene;
        auto* manager = ball->getComponent<BallManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(manager->ballHitPost, nullptr);
        EXPECT_EQ(manager->ballHitPost->name(), "post_hit");
        EXPECT_NE(ball->getComponent<eng::AudioSource>(), nullptr);
        EXPECT_NE(ball->getComponent<BallTrail>(), nullptr);
        auto* collider = ball->getComponent<eng::SphereCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_NEAR(collider->worldRadius(), 0.4f, 1e-6f);
        EXPECT_FALSE(collider->isTrigger);
        ASSERT_TRUE(collider->material);
        EXPECT_GT(collider->material->bounciness, 0.5f);
    }
}

TEST_F(BallSceneTest, BallLooksLikeAPatchedWhiteBall) {
    start(Role::Offline);
    auto* renderer = manager_->model->gameObject().getComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, eng::Mesh::Disc);
    // A scale of 0.8 has to match the collider's diameter, or the ball would seem to bounce before
    // or after it touches something.
    EXPECT_NEAR(manager_->model->lossyScale().x, 2 * 0.4f, 1e-6f) << "drawn at the collider's size";
    ASSERT_NE(renderer->material.texture, nullptr);
    const eng::Image& image = renderer->material.texture->image();
    ASSERT_GT(image.width, 0);
    ASSERT_EQ(image.width, image.height);
    const int n = image.width;
    // Reads the red channel only, which is enough to tell the dark patches from the white. Index 3
    // below is alpha.
    auto grey = [&](int x, int y) { return image.pixel(x, y)[0]; };
    EXPECT_LT(grey(n / 2, n / 2), 60) << "a dark patch in the middle";
    EXPECT_EQ(image.pixel(0, 0)[3], 0) << "clear outside the round";
    int dark = 0, light = 0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const auto* p = image.pixel(x, y);
            // Only fully opaque pixels count, so the clear corners and any blended rim distort
            // neither total.
            if (p[3] == 255) {
                dark += p[0] < 60 ? 1 : 0;
                light += p[0] > 200 ? 1 : 0;
            }
        }
    }
    // The two limits enclose the share of black: with 1000 light pixels, between 101 and 499 dark
    // ones pass.
    EXPECT_GT(light, 2 * dark) << "mostly white";
    EXPECT_GT(dark, light / 10) << "with black patches";
}

TEST_F(BallSceneTest, BallReboundsFromTheBoardsAndStaysOnTheTable) {
    start(Role::Offline);
    struct Case {
        Vec3 from, velocity;
    };
    // The two sideways shots run at y = 5 and y = -6, clear of the goal mouth, so they meet a
    // board and do not score.
    for (const auto& c : {Case{{6, 4, -0.5f}, {0, 14, 0}}, Case{{6, -4, -0.5f}, {0, -14, 0}},
                          Case{{8, 5, -0.5f}, {14, 0, 0}}, Case{{-8, -6, -0.5f}, {-14, 0, 0}}}) {
        place(c.from);
        body_->setVelocity(c.velocity);
        seconds(1);
        const Vec3 v = body_->velocity(), at = ball_->transform().position();
        // The dot product with the starting velocity is negative only if the ball now moves
        // against its first direction, so one test fits all four shots.
        EXPECT_LT(v.x * c.velocity.x + v.y * c.velocity.y, 0)
            << "came back from " << c.from.x << ", " << c.from.y;
        // the boards stand just beyond the lines where the ball is pushed back
        EXPECT_LT(std::abs(at.x), pitch::goalLineX + 1);
        EXPECT_GT(at.y, pitch::touchBottom - 1);
        EXPECT_LT(at.y, pitch::touchTop + 1);
    }
}
