#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <limits>
#include <optional>

namespace eng {

class Camera;

// Queries for game code.
class Physics {
  public:
    // Nearest enabled collider of an active object along the ray (triggers included), through the
    // installed world, or straight against the scene's colliders when none is installed.
    static std::optional<RaycastHit> raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity());
    // The same from a camera through a screen point (pixels, origin bottom-left), up to its far clip.
    static std::optional<RaycastHit> raycast(const Camera& camera, Vec2 screenPoint);

    // The 3D test itself: every enabled collider of an active, not destroyed object; ties go to the
    // collider created first.
    static std::optional<RaycastHit> raycastColliders(const Ray& ray, float maxDistance);
};

} // namespace eng
