#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace eng {

class Transform;

// An affine map x -> linear * x + translation; columns are the images of the unit axes.
struct Affine {
    Vec3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1};
    Vec3 translation{};

    // Samples an affine function at the origin and the unit axes, which determines it exactly.
    static Affine sample(const std::function<Vec3(Vec3)>& map);
    static Affine localToWorld(const Transform& transform);

    Vec3 apply(Vec3 p) const { return linear(p) + translation; }
    Vec3 linear(Vec3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    // Maps surface normals so they stay perpendicular to the mapped surface (unnormalised);
    // a mirroring map keeps outward normals outward.
    Vec3 normal(Vec3 n) const;
    // this(inner(x))
    Affine after(const Affine& inner) const;
    bool operator==(const Affine&) const = default;
};

} // namespace eng
