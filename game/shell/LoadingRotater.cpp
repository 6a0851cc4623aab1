/*
 * Turns the element by speed times frame time; clockwise is a negative z angle.
 */
#include "game/shell/LoadingRotater.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void LoadingRotater::update() {
    const float degrees = speed * eng::Time::deltaTime();
    transform().rotate({0, 0, clockwise ? -degrees : degrees});
}
