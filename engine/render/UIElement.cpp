/*
 * Keeps an attached element in the shared component list until its destruction, and computes its
 * box on the screen.
 */
#include "engine/render/UIElement.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/Transform.h"

namespace eng {

UIElement::~UIElement() {
    if (hasOwner()) {
        ComponentList<UIElement>::instance().remove(*this);
    }
}

void UIElement::attached() {
    ComponentList<UIElement>::instance().add(*this);
}

ScreenRect UIElement::place(Vec2 size) const {
    Vec3 scale = transform().lossyScale();
    Vec2 scaled{size.x * scale.x, size.y * scale.y};
    Vec2 point{anchor.x * static_cast<float>(Screen::width()) + offset.x,
               anchor.y * static_cast<float>(Screen::height()) + offset.y};
    // At anchor 0.5 of 800 pixels, offset 10, pivot 0.5 and width 100 scaled by 2, x spans 310 to
    // 510.
    Vec2 min{point.x - pivot.x * scaled.x, point.y - pivot.y * scaled.y};
    return {min, min + scaled};
}

} // namespace eng
