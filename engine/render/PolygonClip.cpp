/*
 * Cuts polygons by giving byDistance() a signed distance for each corner, from a plane or from the
 * edges of a texture strip.
 */
#include "engine/render/PolygonClip.h"

namespace eng {

void PolygonClip::byPlane(const std::vector<ClipVertex>& in, const ClipPlane& plane,
                          std::vector<ClipVertex>& out) {
    byDistance(
        in, [&](const ClipVertex& v) { return plane.distance(v.view); }, out);
}

void PolygonClip::byUv(const std::vector<ClipVertex>& in, int axis, float lo, float hi,
                       std::vector<ClipVertex>& out) {
    thread_local std::vector<ClipVertex> low; // kept, so cutting a frame's polygons allocates nothing
    auto coordinate = [axis](const ClipVertex& v) { return axis == 0 ? v.uv.x : v.uv.y; };
    // For the strip 2..3, a corner at 2.25 measures 0.25 here and 0.75 in the second cut.
    byDistance(
        in, [&](const ClipVertex& v) { return coordinate(v) - lo; }, low);
    byDistance(
        low, [&](const ClipVertex& v) { return hi - coordinate(v); }, out);
}

} // namespace eng
