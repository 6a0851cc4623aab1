/*
 * Finds where a ray enters a box and gives the box's outline for the planar simulation. The ray is
 * taken into the object's local space, where the box lies along the axes, and is cut down axis by
 * axis to the stretch inside it. Both results start from the unscaled size and take the scale from
 * the transform.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

float component(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

} // namespace

std::optional<float> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    Vec3 scale = transform().lossyScale();
    // A zero scale on any axis flattens the box and leaves the transform with no inverse to carry
    // the ray through.
    if (!validShape() || scale.x == 0 || scale.y == 0 || scale.z == 0) {
        return std::nullopt;
    }
    // The object's local map is affine, so the ray keeps its parameter there: distances stay world distances.
    Vec3 origin = transform().inverseTransformPoint(ray.origin);
    // Left unnormalised so that distances hold: with x scale 2, a unit box and a ray from x = -3
    // along +x give local origin -1.5 and direction 0.5, so it enters at (-0.5 + 1.5) / 0.5 = 2.
    Vec3 direction = transform().inverseTransformPoint(ray.origin + ray.direction) - origin;
    Vec3 low = center - size * 0.5f;
    Vec3 high = center + size * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        float o = component(origin, axis);
        float d = component(direction, axis);
        float lo = component(low, axis);
        float hi = component(high, axis);
        // A ray parallel to these two faces would divide by zero; it either misses outright or
        // leaves the range as it was.
        if (d == 0) {
            if (o < lo || o > hi) {
                return std::nullopt;
            }
            continue;
        }
        float t1 = (lo - o) / d;
        float t2 = (hi - o) / d;
        // A negative direction meets the high face first, hence the min and max.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
    }
    if (enter > leave || enter < 0 || enter > maxDistance) {
        return std::nullopt; // misses, starts inside or behind, or lies too far
    }
    return enter;
}

PlanarShape BoxCollider::planarShape() const {
    // A mirrored object has a negative scale, but half extents must not be: size 2 at scale -3
    // gives 3.
    Vec3 s = transform().lossyScale();
    return {PlanarShape::Kind::Box, 0, {std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f}};
}

bool BoxCollider::validSize() const {
    return size.x >= 0 && size.y >= 0 && size.z >= 0 && std::isfinite(size.x) && std::isfinite(size.y) &&
           std::isfinite(size.z);
}

} // namespace eng
