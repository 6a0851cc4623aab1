#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace eng {

// What the painter's order needs to know of one renderer, in the camera frame.
struct PaintItem {
    Vec3 centre;               // camera frame; its z is the depth
    bool flat = false;         // a quad, disc or text: it has one plane
    Vec3 normal;               // of the plane (flat items)
    Vec2 screenMin, screenMax; // output pixels covered (conservatively)
};

// Orders renderers far to near. Depth alone goes wrong for large flat things seen at a slant (a
// pitch under a tilted camera has its centre behind the units standing on it), so where a flat item
// and another overlap on screen, the side of the flat item's plane the other lies on decides. Ties
// and contradictions fall back to depth, then to the given order (creation order).
class PaintOrder {
  public:
    static std::vector<std::size_t> farToNear(const std::vector<PaintItem>& items, bool orthographic);
};

} // namespace eng
