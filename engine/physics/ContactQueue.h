#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicsSettings.h"

#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <vector>

namespace eng {

class Collider;

// A begin or end of touch between two colliders, as Box2D reported it during a step.
struct ContactEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    Kind kind = Kind::CollisionEnter;
    Collider* a = nullptr; // nulled when the collider goes away before delivery
    Collider* b = nullptr;
    Vec2 point{};
    bool hasPoint = false;
    Vec2 normal{}; // from a towards b
    Vec2 velocityA{};
    Vec2 velocityB{};
};

// Listens to Box2D during a step and keeps what it hears, because game callbacks may create,
// destroy or deactivate objects, which Box2D forbids inside its own callbacks. After the step the
// events go to both sides. Touches that end outside a step (a collider switched off, an object
// deactivated or destroyed) are not reported.
class ContactQueue : public b2ContactListener {
  public:
    explicit ContactQueue(const PhysicsSettings& settings) : settings_(settings) {}

    void setRecording(bool recording) { recording_ = recording; }
    // Delivers the recorded events in order, then forgets them.
    void deliver();
    // The collider is going away: events not yet delivered no longer name it.
    void forget(const Collider& collider);

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

  private:
    void record(b2Contact& contact, bool began);
    void deliverSide(std::size_t index, bool toB);

    const PhysicsSettings& settings_;
    std::vector<ContactEvent> events_;
    bool recording_ = false;
};

} // namespace eng
