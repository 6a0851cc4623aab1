/*
 * Layers two sine waves, one on rotation and one on height, over the pose that start() saved.
 */
#include "game/shell/MenuFigurePose.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

void MenuFigurePose::start() {
    rest_ = transform().localRotation();
    restScale_ = transform().localScale();
}

void MenuFigurePose::update() {
    time_ += eng::Time::deltaTime();
    const float sway = motion.swayDegrees * std::sin(2 * eng::kPi * time_ / motion.swayPeriod);
    // Built from the saved pose each frame, not the current one, so the offsets never add up.
    transform().setLocalRotation(rest_ * eng::Quat::angleAxis(sway, {0, 1, 0}));
    const float rise = 1 + motion.breath * std::sin(2 * eng::kPi * time_ / motion.breathPeriod);
    transform().setLocalScale({restScale_.x, restScale_.y * rise, restScale_.z});
}
