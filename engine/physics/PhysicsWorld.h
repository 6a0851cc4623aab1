#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsSettings.h"

#include <memory>
#include <optional>

namespace eng {

class Collider;
class GameObject;
class PhysicsRehearsal;
class Rigidbody;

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
    // A copy of the bodies as the last step left them, to try moves on; none when this world cannot
    // copy itself.
    virtual std::unique_ptr<PhysicsRehearsal> rehearse() const;

    // A component this world keeps simulation state for is going away.
    virtual void forget(Rigidbody&) {}
    virtual void forget(Collider&) {}

    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }

    static PhysicsWorld* current();
    static void setCurrent(PhysicsWorld* world);

  protected:
    // Records which world holds state for a component, so whichever of the two goes first can
    // tell the other (nullptr unbinds).
    static void bind(Rigidbody& body, PhysicsWorld* world);
    static void bind(Collider& collider, PhysicsWorld* world);

  private:
    PhysicsSettings settings_;
};

} // namespace eng
