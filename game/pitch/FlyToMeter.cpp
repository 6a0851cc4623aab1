/*
 * Eases the object towards the meter every frame while a routine begun in start waits to destroy
 * it.
 */
#include "game/pitch/FlyToMeter.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void FlyToMeter::start() {
    startRoutine(removeLater());
}

void FlyToMeter::update() {
    if (meter) {
        // The share is 2.5 times the frame time, about 0.04 at 0.016 s; the cap at 1 stops frames
        // over 0.4 s overshooting.
        transform().setPosition(eng::Vec3::lerp(transform().position(), meter->transform().position(),
                                                std::min(eng::Time::deltaTime() * 2.5f, 1.0f)));
    }
}

eng::Routine FlyToMeter::removeLater() {
    co_await eng::waitSeconds(2);
    eng::GameObject::destroy(&gameObject());
}
