#pragma once

#include "engine/render/UIElement.h"

#include <memory>

namespace eng {

class Texture;

// A picture on the screen, tinted by the colour; without a texture a plain rectangle of the colour.
class UIImage : public UIElement {
  public:
    UIImage() : UIElement(Kind::Image) {}
    std::shared_ptr<Texture> texture;
    Vec2 size{0, 0}; // pixels; zero takes the texture's own size
};

} // namespace eng
