#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Screen pixels, origin at the bottom-left.
struct ScreenRect {
    Vec2 min;
    Vec2 max;
};

// Something drawn flat on the screen over the world, after every camera.
class UIElement : public Component {
  public:
    enum class Kind { Image, Text, Geometry };

    ~UIElement() override;
    // Which of the three it is, so the frame never has to test types.
    Kind kind() const { return kind_; }

    bool enabled = true;
    Vec2 anchor{0.5f, 0.5f}; // point of the screen, 0..1 from the bottom-left
    Vec2 offset{0, 0};       // pixels added to the anchor point
    Vec2 pivot{0.5f, 0.5f};  // point of the element's own box that sits there, 0..1 from its bottom-left
    Vec4 colour{1, 1, 1, 1};
    int order = 0; // higher draws on top; equal orders draw in creation order

    // Where a box of `size` pixels lands; the transform's x and y scale grow it about the pivot.
    ScreenRect place(Vec2 size) const;

  protected:
    explicit UIElement(Kind kind) : kind_(kind) {}

  private:
    void attached() override;
    Kind kind_;
};

} // namespace eng
