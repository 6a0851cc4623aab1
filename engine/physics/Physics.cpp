/*
 * Answers ray casts, given as a ray or as a camera's screen point, through the installed world or
 * else by testing the listed colliders one by one. That scan works on a unit-length copy of the
 * ray, so its distances are in world units, and it carries the nearest hit from one collider to
 * the next.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

namespace eng {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance) {
    if (auto* world = PhysicsWorld::current()) {
        return world->raycast(ray, maxDistance);
    }
    return raycastColliders(ray, maxDistance);
}

std::optional<RaycastHit> Physics::raycast(const Camera& camera, Vec2 screenPoint) {
    return raycast(camera.screenPointToRay(screenPoint), camera.farClip);
}

std::optional<RaycastHit> Physics::raycastColliders(const Ray& ray, float maxDistance) {
    Vec3 direction = ray.direction.normalized();
    if (direction.sqrLength() == 0) {
        Log::error("Ray cast ignored: the ray has no direction");
        return std::nullopt;
    }
    // Written as a negation so that NaN is turned away along with negative values; infinity
    // passes.
    if (!(maxDistance >= 0)) {
        return std::nullopt;
    }
    Ray unit{ray.origin, direction};
    std::optional<RaycastHit> nearest;
    for (auto* collider : ComponentList<Collider>::instance().items()) {
        GameObject& object = collider->gameObject();
        if (!collider->enabled || object.isDestroyed() || !object.activeInHierarchy()) {
            continue;
        }
        // The limit shrinks to the best hit so far. A collider may still return exactly that
        // distance, and the strict comparison below then keeps the earlier one.
        float limit = nearest ? nearest->distance : maxDistance;
        auto distance = collider->raycast(unit, limit);
        if (distance && (!nearest || *distance < nearest->distance)) {
            nearest = RaycastHit{&object, collider, unit.at(*distance), *distance};
        }
    }
    return nearest;
}

} // namespace eng
