#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <optional>

namespace eng {

class Collider;
class GameObject;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Vec3 point{};
    float distance = 0;
};

// The physics simulation behind rigid bodies and colliders.
class PhysicsWorld {
  public:
    virtual ~PhysicsWorld() = default;
    // One fixed step: integrate, then deliver contact and trigger callbacks.
    virtual void step(float seconds) = 0;
    // Nearest enabled collider of an active object along the ray.
    virtual std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) = 0;

    static PhysicsWorld* current();
    static void setCurrent(PhysicsWorld* world);
};

} // namespace eng
