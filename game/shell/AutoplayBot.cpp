/*
 * Turns the state of the match into pointer events, one call per frame. eventsUntil() tries its
 * cases in a fixed order: close an advert, keep goal, let go of the keeper, play out a running
 * gesture, start a new flick. Taps and flicks are queued in drag_ and come out over later calls,
 * while keepGoal() builds its events itself. busyUntil_ and turnSeenAt_ carry the timing between
 * calls, so `now` must not run backwards.
 */
#include "game/shell/AutoplayBot.h"

#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/GoalKeeperController.h"
#include "game/pitch/playerController.h"
#include "game/scenes/PitchLayout.h"
#include "services/ads/HouseAdStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kThinkSeconds = 0.8; // a turn starts; the bot looks before it flicks
constexpr float kHoldSeconds = 0.25f; // how long the aim is held before letting go
constexpr float kPullBack = 3.2f;     // beyond the longest drag that counts: full strength
constexpr float kContactGap = 1.2f;   // unit radius plus ball radius, roughly

// Takes the world x scale as the diameter, so it holds for round pieces scaled alike in x and y.
float radiusOf(const eng::GameObject& piece) {
    return piece.transform().lossyScale().x * 0.5f;
}

} // namespace

// All of these must hold at once; eventsUntil() restarts the thinking pause whenever one of them
// fails.
bool AutoplayBot::mayFlick() const {
    using G = GlobalGameManager;
    return G::playersTurn && playerController::canShoot && !G::shootHappened && !G::goalHappened &&
           !G::gameIsFinished;
}

eng::Vec3 AutoplayBot::goalToAttack() {
    const auto* holder = eng::GameObject::findWithTag("GameController");
    const auto* match = holder ? holder->getComponent<GlobalGameManager>() : nullptr;
    // Only an online match on the device that is not the server gives -1; offline play, the server
    // and a scene without a match manager all give +1.
    const float attack = match && match->isOnline && !match->isServer ? -1.0f : 1.0f;
    return {attack * (pitch::goalLineX + 0.5f), pitch::centreY, pitch::unitDepth};
}

AutoplayBot::Shot AutoplayBot::chooseShot() {
    eng::GameObject* ball = eng::GameObject::findWithTag("ball");
    if (!ball) {
        return {};
    }
    const eng::Vec3 goal = goalToAttack();
    const eng::Vec3 ballAt = ball->transform().position();
    const eng::Vec3 ballRun = (goal - ballAt).normalized();

    Shot best;
    float bestScore = std::numeric_limits<float>::max();
    for (auto* unit : eng::GameObject::findGameObjectsWithTag("Player")) {
        auto* collider = unit->getComponent<eng::SphereCollider>();
        if (!collider || !collider->enabled) {
            continue; // walking to its place: the press would not find it
        }
        const eng::Vec3 unitAt = unit->transform().position();
        if (const eng::Camera* camera = eng::Camera::main()) {
            const eng::Vec3 onScreen = camera->worldToScreenPoint(unitAt);
            // Without a main camera this test is skipped and the unit stays a candidate.
            if (HouseAdStage::takesPressAt({onScreen.x, onScreen.y})) {
                continue; // under the banner: the press would open the advert
            }
        }
        const float gap = radiusOf(*unit) + radiusOf(*ball);
        // the unit must meet the ball on the side away from the goal
        const eng::Vec3 contact = ballAt - ballRun * gap;
        eng::Vec3 run = contact - unitAt;
        run.z = 0;
        const float distance = run.length();
        // A unit already on the contact point has no direction to run in, and dividing by its
        // distance would give no usable vector.
        if (distance < 1e-3f) {
            continue;
        }
        run = run / distance;
        // The angle in radians between the unit's run and the ball's. Rounding can push the dot
        // product of two unit vectors just past 1, where acos gives NaN, hence the clamp.
        const float cut = std::acos(std::clamp(eng::Vec3::dot(run, ballRun), -1.0f, 1.0f));
        // straight runs first, then short ones; a unit in front of the ball can only chip it back
        const float score = cut * 3 + distance * 0.4f + (cut > 1.3f ? 10.0f : 0.0f);
        // Lower is better. With the contact point at (-1.2, 0), a unit at (-5, 0) scores 0 + 3.8 *
        // 0.4 = 1.52, while one at (3, 0) must run backwards and scores about 9.4 + 1.7 + 10 =
        // 21.1. The penalty starts at 1.3 radians, about 74 degrees, but such a unit is still
        // picked if there is no better one.
        if (score < bestScore) {
            bestScore = score;
            best = {unit, run};
        }
    }
    return best;
}

// Extends the ball's path in a straight line to the keeper's line: 10 units away at velocity (5,
// 1), it arrives 2 units higher. A slow ball, or one moving away or past the line, gives its
// present height, which also keeps the division away from zero.
float AutoplayBot::keeperTarget(eng::Vec3 ball, eng::Vec3 velocity) {
    float y = ball.y;
    if (velocity.x > 0.5f && ball.x < GoalKeeperController::lineX) {
        y += velocity.y / velocity.x * (GoalKeeperController::lineX - ball.x);
    }
    return std::clamp(y, GoalKeeperController::lowestY, GoalKeeperController::highestY);
}

std::vector<eng::InputEvent> AutoplayBot::keepGoal(double now) {
    using G = GlobalGameManager;
    std::vector<eng::InputEvent> events;
    eng::GameObject* keeper = nullptr;
    for (auto* unit : eng::GameObject::findGameObjectsWithTag("Player")) {
        auto* control = unit->getComponent<GoalKeeperController>();
        auto* collider = unit->getComponent<eng::SphereCollider>();
        if (control && control->isGoalkeeper && control->canMove && collider && collider->enabled) {
            keeper = unit;
        }
    }
    eng::GameObject* ball = eng::GameObject::findWithTag("ball");
    eng::Camera* camera = eng::Camera::main();
    const bool keeping = keeper && ball && camera && !G::goalHappened && !G::gameIsFinished;
    // Losing the keeper, the ball or the camera, or the end of the kick, must still release a held
    // pointer, or the press would never end.
    if (!keeping) {
        if (holdingKeeper_) {
            holdingKeeper_ = false;
            events.push_back({eng::InputEvent::Type::PointerUp, 0, keeperPointer_, eng::Key::Other});
        }
        return events;
    }
    const eng::Vec3 onScreen = camera->worldToScreenPoint(keeper->transform().position());
    // The first frame only presses. The held height starts at the keeper's own and the clock at
    // `now`, so the next frame moves on smoothly from there.
    if (!holdingKeeper_) {
        holdingKeeper_ = true;
        keeperPointer_ = {onScreen.x, onScreen.y};
        keeperY_ = keeper->transform().position().y;
        keeperMoved_ = now;
        events.push_back({eng::InputEvent::Type::PointerDown, 0, keeperPointer_, eng::Key::Other});
        return events;
    }
    auto* body = ball->getComponent<eng::Rigidbody>();
    const eng::Vec3 velocity = body ? body->velocity() : eng::Vec3{};
    // The reaction time restarts whenever the ball is slow or heading away from the goal at +x.
    if (velocity.x < 0.5f) {
        ballMovingSince_ = -1;
    } else if (ballMovingSince_ < 0) {
        ballMovingSince_ = now;
    }
    const bool seen = ballMovingSince_ >= 0 && now - ballMovingSince_ >= keeperReaction;
    // Until the reaction time has passed, the wanted height is the present one, so the keeper is
    // held still.
    const float wanted = seen ? keeperTarget(ball->transform().position(), velocity) : keeperY_;
    // The step is limited by the time since the last one: at 60 frames a second, 8 units a second
    // allow about 0.13 units a frame.
    const float reach = keeperSpeed * static_cast<float>(now - keeperMoved_);
    keeperMoved_ = now;
    keeperY_ += std::clamp(wanted - keeperY_, -reach, reach);
    const float target = keeperY_;
    // the keeper's height grows with the pointer's; find the pointer height that puts it there
    float low = 0, high = static_cast<float>(eng::Screen::height());
    // Each pass halves the range, so 24 passes bring a 1080 pixel screen far below a thousandth of
    // a pixel. A target out of reach ends at the screen's edge.
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        (GoalKeeperController::keeperYForPointer(*camera, {onScreen.x, mid}) < target ? low : high) = mid;
    }
    events.push_back(
        {eng::InputEvent::Type::PointerMove, 0, {onScreen.x, (low + high) / 2}, eng::Key::Other});
    return events;
}

std::vector<eng::InputEvent> AutoplayBot::eventsUntil(double now) {
    // an advert over the game is closed first, as a player would, once it has been seen
    if (now >= busyUntil_ && eng::GameObject::find("AdClose")) {
        drag_.add({now + kThinkSeconds, "tap", {"AdClose"}, 0});
        // Staying busy until just after the tap keeps the next frames from queuing a second one
        // while the button still exists.
        busyUntil_ = now + kThinkSeconds + 0.1;
        return drag_.eventsUntil(now);
    }
    if (GlobalGameManager::isPenaltyKick && !GlobalGameManager::playersTurn && now >= busyUntil_) {
        auto events = drag_.eventsUntil(now);
        auto keeping = keepGoal(now);
        events.insert(events.end(), keeping.begin(), keeping.end());
        return events;
    }
    // Reached with the keeper still held once the kick is over or an advert has made the bot busy;
    // the press is ended before another gesture begins.
    if (holdingKeeper_) {
        holdingKeeper_ = false;
        return {{eng::InputEvent::Type::PointerUp, 0, keeperPointer_, eng::Key::Other}};
    }
    if (now < busyUntil_) {
        return drag_.eventsUntil(now);
    }
    if (!mayFlick()) {
        turnSeenAt_ = -1;
        return drag_.eventsUntil(now);
    }
    if (turnSeenAt_ < 0) {
        turnSeenAt_ = now;
    }
    // The pause runs from the first frame in which a flick is allowed, not from the last flick.
    if (now - turnSeenAt_ < kThinkSeconds) {
        return {};
    }
    Shot shot = chooseShot();
    if (!shot.unit) {
        return {};
    }
    // Drag back from the unit: it is flicked away from the finger, along the chosen run.
    eng::Vec3 finger = shot.unit->transform().position() - shot.direction * kPullBack;
    drag_.add({now,
               "drag",
               {shot.unit->name(), eng::toText(finger.x), eng::toText(finger.y), eng::toText(kHoldSeconds)},
               0});
    // Keeps the bot busy for 0.55 seconds, so no second drag is queued over this one. Clearing the
    // turn time means that a flick still allowed afterwards waits through a full thinking pause
    // again.
    busyUntil_ = now + 0.2 + kHoldSeconds + 0.1;
    turnSeenAt_ = -1;
    return drag_.eventsUntil(now);
}
