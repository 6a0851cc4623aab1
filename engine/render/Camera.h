#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Projects the world onto the screen. Looks along its transform's forward (+z unrotated);
// screen points are pixels with the origin at the bottom-left, z being the depth along forward.
class Camera : public Component {
  public:
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees (perspective)
    float orthographicSize = 5; // half the visible height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0; // cameras draw in increasing depth order
    Vec4 clearColour{0.1f, 0.1f, 0.12f, 1};
    enum class ClearFlags { SolidColour, Nothing };
    // Nothing draws over what the cameras of lower depth left on the screen.
    ClearFlags clearFlags = ClearFlags::SolidColour;

    Camera() = default;
    ~Camera() override;

    // The first active camera on an object tagged "MainCamera".
    static Camera* main();

    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Ray screenPointToRay(Vec2 screen) const;

    float aspect() const;
    // Half extents of the view at a depth (world units).
    Vec2 halfExtentsAt(float viewDepth) const;

    // The camera's own frame: x right, y up, z depth along forward; the renderer clips there.
    Vec3 worldToViewPoint(Vec3 world) const;
    Vec3 viewToScreenPoint(Vec3 view) const;

  private:
    void attached() override;
};

} // namespace eng
