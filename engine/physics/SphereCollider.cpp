/*
 * Gives a ball its world radius, its planar circle and its ray test, which solves the quadratic
 * for where the ray enters the sphere.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace eng {

float SphereCollider::worldRadius() const {
    return radius * largestScale();
}

std::optional<float> SphereCollider::raycast(const Ray& ray, float maxDistance) const {
    if (!validShape()) {
        return std::nullopt;
    }
    float r = worldRadius();
    Vec3 offset = ray.origin - worldCenter();
    // Needs a unit direction, as the squared term is taken as 1. From 5 units away straight at
    // radius 1: along -5, outside 24, discriminant 1, distance 4.
    float along = Vec3::dot(offset, ray.direction);
    float outside = Vec3::dot(offset, offset) - r * r;
    if (outside < 0 || along > 0) {
        return std::nullopt; // starts inside, or points away from the sphere
    }
    float discriminant = along * along - outside;
    if (discriminant < 0) {
        return std::nullopt;
    }
    float distance = std::max(0.0f, -along - std::sqrt(discriminant));
    if (distance > maxDistance) {
        return std::nullopt;
    }
    return distance;
}

PlanarShape SphereCollider::planarShape() const {
    return {PlanarShape::Kind::Circle, worldRadius(), {}};
}

// A zero radius is valid.
bool SphereCollider::validSize() const {
    return radius >= 0 && std::isfinite(radius);
}

} // namespace eng
