/*
 * Computes the angle from total time, not step by step: after 3 seconds, 40 * 3 gives 120 degrees.
 */
#include "game/shell/Rotator.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void Rotator::update() {
    const auto angle = static_cast<float>(eng::Time::time()) * static_cast<float>(speed * dir);
    transform().setLocalRotation(eng::Quat::euler(0, 180, angle));
}
