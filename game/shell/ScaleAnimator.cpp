/*
 * Turns by frame time and writes the fixed scale again on each update.
 */
#include "game/shell/ScaleAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void ScaleAnimator::update() {
    transform().rotate({0, 0, eng::Time::deltaTime() * degreesPerSecond});
    transform().setLocalScale({2.2f, 2.2f, 0.001f});
}
