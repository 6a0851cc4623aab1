#pragma once

#include "engine/core/Math.h"
#include "engine/render/UIElement.h"

#include <memory>
#include <vector>

namespace eng {

class Texture;

struct UIVertex {
    Vec2 position; // pixels from the element's pivot point, before its scale and turn
    Vec2 uv;
    Vec4 colour{1, 1, 1, 1};
};

// Triangles drawn flat on the screen, placed at the element's anchor; its transform's x and y scale
// grow them and its z angle turns them about the pivot point.
class UIGeometry : public UIElement {
  public:
    UIGeometry() : UIElement(Kind::Geometry) {}
    std::vector<UIVertex> vertices;
    std::vector<int> indices; // three a triangle, into vertices
    std::shared_ptr<Texture> texture;

    // The screen point the vertices hang from.
    Vec2 pivotPoint() const;
};

} // namespace eng
