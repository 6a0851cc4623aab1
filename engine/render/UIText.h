#pragma once

#include "engine/render/UIElement.h"

#include <string>

namespace eng {

// A text on the screen; lines are aligned by the pivot's x (left, centre or right).
class UIText : public UIElement {
  public:
    UIText() : UIElement(Kind::Text) {}
    std::string text;
    float fontSize = 32; // pixels
    bool bold = false;
};

} // namespace eng
