#include "game/pitch/FlickRehearsal.h"

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsRehearsal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/match/BallManager.h"
#include "game/pitch/UnitFriction.h"
#include "game/scenes/PitchLayout.h"

#include <algorithm>
#include <cmath>

using eng::Vec3;

namespace {

constexpr float kLongest = 7;       // seconds; a flick has long played out by then
constexpr float kResting = 0.05f;   // every piece slower than this: nothing more will happen
constexpr float kTouched = 0.2f;    // the ball moved this far: the flick reached it
constexpr float kGoalMargin = 0.6f; // a ball this near its own goal's mouth counts as going in
constexpr float kFrame = 1.0f / 30; // the match's frame rate

bool inMouth(Vec3 p, float margin) {
    return p.y >= pitch::goalMouthLow - margin && p.y <= pitch::goalMouthHigh + margin;
}

} // namespace

FlickRehearsal::FlickRehearsal(eng::Rigidbody& ball, std::vector<eng::Rigidbody*> pieces, int ownGoalSide)
    : ball_(ball), pieces_(std::move(pieces)), ownGoalSide_(ownGoalSide >= 0 ? 1.0f : -1.0f) {
    std::erase(pieces_, nullptr);
    std::erase(pieces_, &ball_);
    if (const eng::Engine* engine = eng::Engine::current()) {
        phase_ = static_cast<float>(engine->fixedTimePending());
    }
}

RehearsedFlick FlickRehearsal::play(const eng::Rigidbody& unit, Vec3 impulse) const {
    RehearsedFlick result;
    eng::PhysicsWorld* world = eng::PhysicsWorld::current();
    auto table = world ? world->rehearse() : nullptr;
    if (!table || !table->contains(ball_) || !table->contains(unit)) {
        result.ownGoal = true; // nothing can be foreseen, so nothing is safe
        return result;
    }
    const float step = eng::Time::fixedDeltaTime();
    const Vec3 ballStart = table->position(ball_);
    table->addImpulse(unit, impulse);
    // Frame by frame as the match runs: the fixed steps, then friction set from the speeds they left
    // (so a flicked unit brakes hard until the next frame), then the cushion's push for the next step.
    float pending = phase_;
    for (float t = 0; t < kLongest; t += kFrame) {
        for (pending += kFrame; pending >= step; pending -= step) {
            table->step(step);
            const Vec3 ball = table->position(ball_);
            result.touchedBall = result.touchedBall || Vec3::distance(ball, ballStart) > kTouched;
            const float towardsOwnGoal = ball.x * ownGoalSide_;
            if (towardsOwnGoal > pitch::goalLineX - kGoalMargin && inMouth(ball, kGoalMargin)) {
                result.ownGoal = true;
            } else if (-towardsOwnGoal > pitch::goalLineX && inMouth(ball, 0)) {
                result.scored = true;
            }
            if (result.ownGoal || result.scored) {
                break;
            }
        }
        if (result.ownGoal || result.scored) {
            break;
        }
        bool resting = true;
        for (const eng::Rigidbody* piece : pieces_) {
            const float speed = table->velocity(*piece).length();
            table->setDrag(*piece, UnitFriction::dragAt(speed));
            resting = resting && speed < kResting;
        }
        const float ballSpeed = table->velocity(ball_).length();
        table->setDrag(ball_, BallManager::dragAt(ballSpeed));
        if (resting && ballSpeed < kResting) {
            break;
        }
        table->addForce(ball_, BallManager::borderPush(table->position(ball_)));
    }
    result.ballEnd = table->position(ball_);
    result.unitEnd = table->position(unit);
    return result;
}
