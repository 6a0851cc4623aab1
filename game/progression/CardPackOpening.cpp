/*
 * Plays a timed pose animation relative to the position and scale that awake records. onEnable
 * restarts the clock, and update derives the pose from the elapsed time alone, so frame rate
 * doesn't change its length.
 */
#include "game/progression/CardPackOpening.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

void CardPackOpening::awake() {
    restPosition_ = transform().localPosition();
    restScale_ = transform().localScale();
}

void CardPackOpening::onEnable() {
    elapsed_ = 0;
}

void CardPackOpening::update() {
    elapsed_ += eng::Time::deltaTime();
    const float t = elapsed_ / duration;
    // The rest pose goes back before the component switches itself off, since no later update
    // would do it.
    if (t >= 1) {
        transform().setLocalPosition(restPosition_);
        transform().setLocalScale(restScale_);
        transform().setLocalRotation({});
        setEnabled(false);
        return;
    }
    // a shake that grows for the first half, then a lift and a swell as the pack bursts
    const float shake = t < 0.5f ? std::sin(elapsed_ * 55) * 6 * (t * 2) : 0;
    // At t = 0.75 the second half is midway: the lift is 0.6 and the swell 1.175.
    const float lift = t < 0.5f ? 0 : eng::smoothstep(0, 1.2f, (t - 0.5f) * 2);
    const float swell = t < 0.5f ? 1 : eng::smoothstep(1, 1.35f, (t - 0.5f) * 2);
    transform().setLocalRotation(eng::Quat::angleAxis(shake, {0, 0, 1}));
    transform().setLocalPosition(restPosition_ + eng::Vec3{0, lift, 0});
    transform().setLocalScale({restScale_.x * swell, restScale_.y * swell, restScale_.z});
}
