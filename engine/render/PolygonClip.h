/*
 * Clips convex polygons in the camera frame, before any projection, by walking their edges and
 * testing a signed distance at each vertex. byPlane() and byUv() only supply the distance;
 * byDistance() does the work.
 */
#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {

struct ClipVertex {
    Vec3 view; // camera frame
    Vec2 uv;
    float shade = 1;
};

// Plane a*x + b*y + c*z + d >= 0 in the camera frame.
struct ClipPlane {
    Vec3 normal;
    float offset = 0;
    // In true length units only if the normal has length 1; clipping needs just the sign and the
    // ratio of two distances.
    float distance(Vec3 p) const { return Vec3::dot(normal, p) + offset; }
};

// Sutherland-Hodgman: keeps the part of a convex polygon on the inner side of a boundary.
class PolygonClip {
  public:
    static void byPlane(const std::vector<ClipVertex>& in, const ClipPlane& plane,
                        std::vector<ClipVertex>& out);
    // Keeps lo <= uv[axis] <= hi.
    static void byUv(const std::vector<ClipVertex>& in, int axis, float lo, float hi,
                     std::vector<ClipVertex>& out);

    template <typename Distance>
    static void byDistance(const std::vector<ClipVertex>& in, Distance distance,
                           std::vector<ClipVertex>& out);
};

template <typename Distance>
void PolygonClip::byDistance(const std::vector<ClipVertex>& in, Distance distance,
                             std::vector<ClipVertex>& out) {
    out.clear();
    if (in.empty()) {
        return;
    }
    // Starting from the last vertex makes the closing edge the first one tested.
    const ClipVertex* previous = &in.back();
    float previousDistance = distance(*previous);
    for (const auto& current : in) {
        float currentDistance = distance(current);
        if ((currentDistance >= 0) != (previousDistance >= 0)) {
            // The signs differ, so the divisor is not zero. From -1 to 3, t is -1 / (-1 - 3) =
            // 0.25, a quarter of the way along.
            float t = previousDistance / (previousDistance - currentDistance);
            out.push_back({Vec3::lerp(previous->view, current.view, t),
                           previous->uv + (current.uv - previous->uv) * t,
                           lerp(previous->shade, current.shade, t)});
        }
        if (currentDistance >= 0) {
            out.push_back(current);
        }
        previous = &current;
        previousDistance = currentDistance;
    }
}

} // namespace eng
