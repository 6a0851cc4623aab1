#include "game/pitch/OpponentUnitController.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/UnitContact.h"
#include "game/pitch/UnitFriction.h"

#include <cmath>

using eng::GameObject;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

constexpr float kKickReach = 3;   // the figure kicks when the ball is this near ...
constexpr float kKickSpeed = 5;   // ... and the unit this fast
constexpr float kKickTime = 0.9f; // seconds the kick lasts

} // namespace

void OpponentUnitController::awake() {
    ball = ball ? ball : GameObject::findWithTag("ball");
    mvp = mvp ? mvp : GameObject::findWithTag("MasterVoicePlayer");
    canShowSelectionCircle = true;
    if (modelObject) {
        if (auto* own = modelObject->getComponentInChildren<eng::Animator>()) {
            animator = own;
        }
    }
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

void OpponentUnitController::update() {
    updateSelectionCircle();
    updateFigure();
}

void OpponentUnitController::updateSelectionCircle() {
    if (!selectionCircle) {
        return;
    }
    const bool shown =
        G::opponentsTurn && canShowSelectionCircle && !G::goalHappened && OpponentAI::showSelectionCircle;
    if (selectionCircle->activeSelf() != shown) {
        selectionCircle->setActive(shown);
    }
}

void OpponentUnitController::updateFigure() {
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
    if (Vec3::distance(ball->transform().position(), transform().position()) <= kKickReach &&
        moveSpeed >= kKickSpeed) {
        startKick();
    }
    faceBall();
}

// The figure is stood up towards the camera (its +y), then its forward (+z) is turned about the pitch
// normal towards the ball.
void OpponentUnitController::faceBall() {
    if (!modelObject) {
        return;
    }
    const Vec3 away = transform().position() - ball->transform().position();
    const float fromRight =
        std::atan2(Vec3::dot(away, transform().up()), Vec3::dot(away, transform().right())) * eng::kRad2Deg;
    const eng::Quat standUp = eng::Quat::angleAxis(-90, {1, 0, 0});
    const eng::Quat turn = eng::Quat::angleAxis(fromRight + 90, {0, 0, 1});
    modelObject->transform().setLocalRotation(turn * standUp);
}

// The kick lasts 0.9 s from the last moment the unit was near the ball at speed.
void OpponentUnitController::startKick() {
    if (!animator) {
        return;
    }
    animator->setBool("CanKick", true);
    stopRoutine(kickReset_);
    kickReset_ = startRoutine(kickReset());
}

eng::Routine OpponentUnitController::kickReset() {
    co_await eng::waitSeconds(kKickTime);
    if (animator) {
        animator->setBool("CanKick", false);
    }
}

void OpponentUnitController::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject) {
        return;
    }
    UnitContact contact = UnitContact::of(collision.gameObject->tag(), G::opponentsTurn, moveSpeed);
    contact.react(*audio_, unitsBallHit, unitsBorderHit, mvp);
}
