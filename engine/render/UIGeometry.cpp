/*
 * Finds the screen pixel that vertices hang from: anchor times screen size, plus offset.
 */
#include "engine/render/UIGeometry.h"

#include "engine/input/Input.h"

namespace eng {

Vec2 UIGeometry::pivotPoint() const {
    return {anchor.x * static_cast<float>(Screen::width()) + offset.x,
            anchor.y * static_cast<float>(Screen::height()) + offset.y};
}

} // namespace eng
