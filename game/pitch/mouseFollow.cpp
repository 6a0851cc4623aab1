#include "game/pitch/mouseFollow.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <cmath>

void mouseFollow::start() {
    eng::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y, zOffset});
}

void mouseFollow::update() {
    if (!cam) {
        return;
    }
    // The pointer's ray meets the plane z = zOffset exactly under the finger, whatever the camera's
    // distance and tilt; a fixed depth in front of the camera would drift away from the finger.
    eng::Vec3 pointer = eng::Input::mousePosition();
    eng::Ray ray = cam->screenPointToRay({pointer.x, pointer.y});
    if (std::abs(ray.direction.z) < 1e-6f) {
        return;
    }
    float along = (zOffset - ray.origin.z) / ray.direction.z;
    if (along < 0) {
        return;
    }
    tmpPosition = ray.at(along);
    transform().setPosition({tmpPosition.x, tmpPosition.y, zOffset});
}
