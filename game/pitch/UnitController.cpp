/*
 * Keeps a unit's figure, friction and sounds in step with its body. Each updateFigure call records
 * the body's speed, from which the drag, the running animation and the kick trigger follow; react
 * passes on that recorded speed, not a fresh one. findUnitParts has to run first, because the body
 * and the audio source stay null until then. A missing part only switches off what depends on it.
 */
#include "game/pitch/UnitController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/UnitContact.h"
#include "game/pitch/UnitFriction.h"

#include <cmath>

using eng::GameObject;
using eng::Vec3;

namespace {
constexpr float kKickReach = 3;   // the figure kicks when the ball is this near ...
constexpr float kKickSpeed = 5;   // ... and the unit this fast
constexpr float kKickTime = 0.9f; // seconds the kick lasts
} // namespace

void UnitController::findUnitParts() {
    ball = ball ? ball : GameObject::findWithTag("ball");
    mvp = mvp ? mvp : GameObject::findWithTag("MasterVoicePlayer");
    body_ = gameObject().getComponent<eng::Rigidbody>();
    audio_ = gameObject().getComponent<eng::AudioSource>();
    if (!audio_) {
        audio_ = gameObject().addComponent<eng::AudioSource>();
    }
    if (!unitsBallHit) {
        unitsBallHit = eng::AudioClip::load("ball_hit");
    }
    if (!unitsBorderHit) {
        unitsBorderHit = eng::AudioClip::load("unit_hit");
    }
}

void UnitController::adoptFigureAnimator() {
    if (modelObject) {
        if (auto* own = modelObject->getComponentInChildren<eng::Animator>()) {
            animator = own;
        }
    }
}

void UnitController::showSelectionCircle(bool shown) {
    if (selectionCircle && selectionCircle->activeSelf() != shown) {
        selectionCircle->setActive(shown);
    }
}

void UnitController::updateFigure(bool faceBall) {
    moveSpeed = body_ ? body_->velocity().length() : 0;
    if (body_) {
        body_->drag = UnitFriction::dragAt(moveSpeed);
    }
    if (animator) {
        animator->setFloat("MoveSpeed", moveSpeed);
    }
    if (!ball) {
        return;
    }
    const Vec3 position = transform().position();
    const Vec3 ballPosition = ball->transform().position();
    // Both limits are inclusive. While they hold, every call starts the kick anew, so it ends 0.9
    // s after the last call that met them.
    if (Vec3::distance(ballPosition, position) <= kKickReach && moveSpeed >= kKickSpeed) {
        startKick();
    }
    if (faceBall) {
        faceAlong(position - ballPosition);
    }
}

// Its own up (+y) is stood towards the camera, then its forward (+z) is turned about the pitch normal
// by the signed angle of awayFrom from the unit's right axis.
void UnitController::faceAlong(Vec3 awayFrom) {
    if (!modelObject) {
        return;
    }
    const eng::Quat unitRotation = transform().rotation();
    const float fromRight = std::atan2(Vec3::dot(awayFrom, unitRotation * Vec3{0, 1, 0}),
                                       Vec3::dot(awayFrom, unitRotation * Vec3{1, 0, 0})) *
                            eng::kRad2Deg;
    eng::Transform& figure = modelObject->transform();
    const auto asVec4 = [](eng::Quat q) { return eng::Vec4{q.x, q.y, q.z, q.w}; };
    // A ball coming to rest creeps for seconds; a turn too small to see leaves the figure as it is.
    if (faced_ && std::abs(fromRight - faced_->fromRight) < kUnseenTurn &&
        asVec4(figure.localRotation()) == faced_->figureRotation) {
        return;
    }
    static const eng::Quat standUp = eng::Quat::angleAxis(-90, {1, 0, 0});
    // Standing up leaves the figure's forward on the unit's +y, 90 degrees from its right, so
    // adding 90 more makes it face opposite to awayFrom. With the ball to the right, awayFrom
    // points left: fromRight is 180, the turn 270, and forward ends at 90 + 270 = 360, the right.
    const eng::Quat turn = eng::Quat::angleAxis(fromRight + 90, {0, 0, 1});
    figure.setLocalRotation(turn * standUp);
    // Remembers the turn last applied, not last asked for, so slow creep adds up until it reaches
    // the threshold. The rotation is read back from the transform, so a change made elsewhere gets
    // the figure turned again.
    faced_ = Facing{fromRight, asVec4(figure.localRotation())};
}

void UnitController::startKick() {
    if (!animator) {
        return;
    }
    animator->setBool("CanKick", true);
    // A reset still pending from an earlier kick would cut this one short: kicks at 0 s and 0.5 s
    // must end at 1.4 s, not at 0.9 s.
    stopRoutine(kickReset_);
    kickReset_ = startRoutine(kickReset());
}

eng::Routine UnitController::kickReset() {
    co_await eng::waitSeconds(kKickTime);
    if (animator) {
        animator->setBool("CanKick", false);
    }
}

void UnitController::react(const eng::Collision& collision, bool sidesTurn, bool kickOnBall) {
    if (!collision.gameObject) {
        return;
    }
    const UnitContact contact = UnitContact::of(collision.gameObject->tag(), sidesTurn, moveSpeed);
    if (contact.ball && kickOnBall) {
        startKick();
    }
    if (audio_) {
        contact.react(*audio_, unitsBallHit, unitsBorderHit, mvp);
    }
}
