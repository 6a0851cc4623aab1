#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

#include <optional>

namespace eng {

class PhysicsWorld;
class Rigidbody;

// A collider's outline in the x-y plane of its own object, scaled, centred on its centre.
struct PlanarShape {
    enum class Kind { Circle, Box } kind = Kind::Circle;
    float radius = 0;   // circle
    Vec2 halfExtents{}; // box
};

// A solid or trigger volume on an object. It belongs to the Rigidbody on its object or nearest
// ancestor; without one it is static. The simulation uses its outline in the x-y plane (rotation
// about z only); ray casts use the full 3D shape, rotated and scaled by the transform.
class Collider : public Component {
  public:
    bool enabled = true;    // a switched-off collider takes part in no contact, trigger or ray cast
    bool isTrigger = false; // reports entries and exits, never pushes
    Vec3 center{};          // in the object's local space
    std::optional<PhysicMaterial> material; // none: the scene's default material

    Collider() = default;
    ~Collider() override;

    Rigidbody* attachedRigidbody() const;
    Vec3 worldCenter() const;
    // Sizes must be finite and not negative; a collider with a bad size is left out (and logged).
    bool validShape() const;

    // Distance along the ray (unit direction) to where it enters the volume; none when it misses,
    // starts inside or enters beyond maxDistance.
    virtual std::optional<float> raycast(const Ray& ray, float maxDistance) const = 0;
    virtual PlanarShape planarShape() const = 0;
    // Its own size values as set (not scaled), so a change of them can be noticed.
    virtual Vec3 ownSize() const = 0;

  protected:
    // The largest absolute component of the lossy scale: how a round shape grows.
    float largestScale() const;

  private:
    friend class PhysicsWorld;
    virtual bool validSize() const = 0;
    void attached() override;

    PhysicsWorld* world_ = nullptr;
};

} // namespace eng
