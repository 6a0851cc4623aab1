/*
 * Flies the match ball at a known velocity and checks the ribbon pieces and points that its trail
 * leaves. The fixture starts an offline match and takes the trail from the ball, and each test
 * then places the ball, gives it a velocity and lets simulated time pass. Results are read twice
 * over: from the trail's own points and segment count, and from the enabled renderers among the
 * ball's children.
 */
#include "game/match/BallTrail.h"
#include "engine/render/Renderer.h"
#include "tests/game/match/BallFixture.h"

#include <vector>

using eng::Vec3;

class BallTrailTest : public BallFixture {
  protected:
    void SetUp() override {
        BallFixture::SetUp();
        start(Role::Offline);
        trail_ = ball_->getComponent<BallTrail>();
        ASSERT_NE(trail_, nullptr);
    }

    // The drawn ribbon pieces, oldest first.
    std::vector<eng::GameObject*> visiblePieces() const {
        // The child order is taken as the age order, which the rising alpha and x checks rely on.
        // A disabled renderer marks a piece that is not drawn, so it is left out.
        std::vector<eng::GameObject*> pieces;
        for (auto* child : ball_->transform().children()) {
            auto& object = child->gameObject();
            auto* renderer = object.getComponent<eng::MeshRenderer>();
            if (object.name() == "Ball-TrailSegment" && renderer->enabled) {
                pieces.push_back(&object);
            }
        }
        return pieces;
    }

    BallTrail* trail_ = nullptr;
};

TEST_F(BallTrailTest, MovingBallDrawsAFadingRibbonBehindIt) {
    place({-6, 4, -0.5f});
    body_->setVelocity({12, 0, 0});
    seconds(0.4);
    const Vec3 ball = ball_->transform().position();
    auto pieces = visiblePieces();
    ASSERT_GE(pieces.size(), 5u);
    EXPECT_EQ(static_cast<int>(pieces.size()), trail_->visibleSegments());
    // Both start values lie below what the first piece can have, so it passes the comparisons, yet
    // its alpha must still be above zero.
    float lastAlpha = 0, lastX = -100;
    for (auto* piece : pieces) {
        const Vec3 at = piece->transform().position();
        EXPECT_LT(at.x, ball.x) << "behind the ball";
        // A point lives for the trail's time, so at 12 units per second the oldest one lies at
        // most 12 times that time behind; the half unit is slack.
        EXPECT_GT(at.x, ball.x - 12 * trail_->time - 0.5f) << "no longer than its time";
        EXPECT_NEAR(at.y, 4, 1e-3f);
        EXPECT_GT(at.z, ball.z) << "drawn behind the ball";
        const float alpha = piece->getComponent<eng::MeshRenderer>()->material.colour.w;
        EXPECT_GT(alpha, lastAlpha) << "younger pieces are stronger";
        EXPECT_GT(at.x, lastX);
        lastAlpha = alpha;
        lastX = at.x;
    }
    EXPECT_LE(lastAlpha, trail_->colour.w);
}

TEST_F(BallTrailTest, BallAtRestLeavesNoTrail) {
    place({2, 4, -0.5f});
    seconds(0.5);
    EXPECT_EQ(trail_->visibleSegments(), 0);
    EXPECT_LE(trail_->points().size(), 1u);
}

TEST_F(BallTrailTest, SwitchedOffItFadesOut) {
    place({-6, 4, -0.5f});
    body_->setVelocity({12, 0, 0});
    seconds(0.3);
    trail_->setEmitting(false);
    EXPECT_FALSE(trail_->emitting());
    // Counted before the next frame, so a single frame must already drop at least one point.
    const size_t kept = trail_->points().size();
    ASSERT_GT(kept, 0u);
    frames(1);
    EXPECT_LT(trail_->points().size(), kept) << "no new points while off, and the old ones age";
    EXPECT_GT(trail_->visibleSegments(), 0);
    // One full lifetime after switching off, even the youngest point has expired.
    seconds(trail_->time);
    EXPECT_EQ(trail_->visibleSegments(), 0);
    EXPECT_TRUE(trail_->points().empty());
}

TEST_F(BallTrailTest, TeleportWhileOffLeavesNoStreak) {
    place({-6, 4, -0.5f});
    body_->setVelocity({12, 0, 0});
    seconds(0.3);
    // as after a goal: trail off, the ball on the kick-off spot, trail on again
    trail_->setEmitting(false);
    // The order matters: emission stops before the jump and a frame runs on the spot, so a point
    // laid there would show up with y near -0.81 instead of 4.
    place({0, -0.81f, -0.5f});
    frames(1);
    for (const Vec3& p : trail_->points()) {
        EXPECT_NEAR(p.y, 4, 1e-3f) << "nothing laid down on the way to the spot";
    }
    trail_->setEmitting(true);
    body_->setVelocity({0, 10, 0});
    frames(3);
    EXPECT_GT(trail_->visibleSegments(), 0);
    for (const Vec3& p : trail_->points()) {
        EXPECT_NEAR(p.x, 0, 1e-3f) << "the new trail starts where the ball is";
    }
    // The jump covers 4.81 units in y alone, so a piece joining the old trail to the new one would
    // be far longer than 1.
    for (auto* piece : visiblePieces()) {
        EXPECT_LT(piece->transform().localScale().x, 1) << "no piece spans the jump";
    }
}
