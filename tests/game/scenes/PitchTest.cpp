/*
 * Rolls the ball over the real match scene to check the goal triggers, the borders and the end
 * boards, and projects pitch points through the camera. SetUp loads the scene, clears the units
 * away and attaches a probe that notes the tags of triggers the ball enters. The ball tests then
 * give it a position and a velocity, let time run and look at where it went.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/scenes/PitchLayout.h"
#include "tests/support/MatchFixture.h"

#include <string>
#include <vector>

namespace {

// Records the trigger volumes the ball enters.
class TriggerProbe : public eng::Behaviour {
  public:
    // Tags are kept in order of entry, repeats included, so a double entry shows up as a second
    // element.
    std::vector<std::string> entered;
    void onTriggerEnter(eng::Collider& other) override { entered.push_back(other.gameObject().tag()); }
};

} // namespace

class PitchTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The ball exists only after the load, so the lookups and the probe have to come later.
        load();
        // the pitch alone: the units would stand in the ball's way
        for (const char* tag : {"Player", "Player_2", "Opponent"}) {
            for (auto* unit : eng::GameObject::findGameObjectsWithTag(tag)) {
                unit->setActive(false);
            }
        }
        ball_ = eng::GameObject::findWithTag("ball");
        probe_ = ball_->addComponent<TriggerProbe>();
        body_ = ball_->getComponent<eng::Rigidbody>();
    }

    void roll(eng::Vec3 from, eng::Vec3 velocity, double secondsToRun) {
        ball_->transform().setPosition(from);
        // Overwrites whatever velocity the previous roll left behind.
        body_->setVelocity(velocity);
        seconds(secondsToRun);
    }

    // The scene owns these three objects; the pointers hold only as long as the scene loaded in
    // SetUp.
    eng::GameObject* ball_ = nullptr;
    TriggerProbe* probe_ = nullptr;
    eng::Rigidbody* body_ = nullptr;
};

TEST_F(PitchTest, GoalTriggersCoverTheMouthsAndCountEachEntryOnce) {
    struct Case {
        float y;
        float direction;
        std::vector<std::string> expected;
    };
    // Heights 1.9 and -3.4 lie within the goal mouth, while 4.0 and -6.0 pass above and below it
    // and must touch no trigger. Direction -1 rolls left to the player's goal, 1 right to the
    // opponent's.
    const std::vector<Case> cases{
        {1.9f, -1, {"playerGoalTrigger"}},
        {-3.4f, -1, {"playerGoalTrigger"}},
        {1.9f, 1, {"opponentGoalTrigger"}},
        {-3.4f, 1, {"opponentGoalTrigger"}},
        {4.0f, -1, {}},
        {-6.0f, 1, {}},
    };
    for (const auto& c : cases) {
        // The same probe serves all cases, so entries from the previous roll must go first.
        probe_->entered.clear();
        // Starts 10 units from the middle and rolls outwards at 12 units a second. Unhindered it
        // would travel 18 units, so the bound on x below shows that something stopped it.
        roll({c.direction * 10, c.y, -0.5f}, {c.direction * 12, 0, 0}, 1.5);
        EXPECT_EQ(probe_->entered, c.expected) << "y " << c.y << " direction " << c.direction;
        EXPECT_LT(std::abs(ball_->transform().position().x), pitch::goalLineX + 2.2f)
            << "the net holds the ball";
    }
}

TEST_F(PitchTest, BallReboundsFromTheBordersAndStaysOnThePitch) {
    roll({6, 4, -0.5f}, {0, 10, 0}, 1.0);
    EXPECT_LT(body_->velocity().y, 0) << "came back from the top border";
    roll({6, -4, -0.5f}, {0, -10, 0}, 1.0);
    EXPECT_GT(body_->velocity().y, 0) << "came back from the bottom border";
    // At height 5 the ball misses the goal mouth and meets the board beside it.
    roll({8, 5, -0.5f}, {10, 0, 0}, 2.0);
    EXPECT_LT(body_->velocity().x, 0) << "came back from the end board beside the goal";
    EXPECT_LT(ball_->transform().position().x, pitch::goalLineX + 1);
    seconds(4);
    // Right after the rebound the ball may still be up to one unit past the line; four seconds
    // later it must be back in play.
    EXPECT_LT(ball_->transform().position().x, pitch::goalLineX) << "pushed back in front of the goal line";
    // The ball moves in one plane, so no collision may have changed its depth.
    EXPECT_FLOAT_EQ(ball_->transform().position().z, -0.5f);
}

TEST_F(PitchTest, CameraShowsTheWholePitchInASixteenByNineWindow) {
    auto* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    // The 1.8 units past each goal line take in the space behind the goals as well as the pitch.
    for (float x : {-pitch::goalLineX - 1.8f, pitch::goalLineX + 1.8f}) {
        for (float y : {pitch::touchBottom, pitch::touchTop}) {
            eng::Vec3 screen = camera->worldToScreenPoint({x, y, 0});
            EXPECT_GE(screen.x, 0) << x << "," << y;
            EXPECT_LE(screen.x, eng::Screen::width());
            EXPECT_GE(screen.y, 0);
            EXPECT_LE(screen.y, eng::Screen::height());
        }
    }
    // and fills it: the goal lines stand in the outer eighth of the width
    EXPECT_LT(camera->worldToScreenPoint({-pitch::goalLineX, 0, 0}).x, 0.125f * eng::Screen::width());
}
