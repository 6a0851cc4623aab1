#include "engine/render/Affine.h"

#include "engine/scene/Transform.h"

namespace eng {

Affine Affine::sample(const std::function<Vec3(Vec3)>& map) {
    Vec3 origin = map({0, 0, 0});
    return {map({1, 0, 0}) - origin, map({0, 1, 0}) - origin, map({0, 0, 1}) - origin, origin};
}

Affine Affine::localToWorld(const Transform& transform) {
    return sample([&](Vec3 p) { return transform.transformPoint(p); });
}

Vec3 Affine::normal(Vec3 n) const {
    // Cofactor matrix (det times the inverse transpose), signed so a mirror does not turn faces inside out;
    // unlike the inverse it stays defined for flattened (zero-scale) maps.
    Vec3 r0 = Vec3::cross(c1, c2), r1 = Vec3::cross(c2, c0), r2 = Vec3::cross(c0, c1);
    float det = Vec3::dot(c0, r0);
    Vec3 mapped = r0 * n.x + r1 * n.y + r2 * n.z;
    return det < 0 ? -mapped : mapped;
}

Affine Affine::after(const Affine& inner) const {
    return {linear(inner.c0), linear(inner.c1), linear(inner.c2), apply(inner.translation)};
}

} // namespace eng
