/*
 * Scales the turn by frame time, so frame rate does not change its speed.
 */
#include "game/shell/RotateObject.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void RotateObject::update() {
    if (rotate) {
        transform().rotate({0, degreesPerSecond * eng::Time::deltaTime(), 0});
    }
}
