#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Camera-frame points to screen points for one camera as it is now, its constants worked out once:
// the renderer maps thousands of points a frame.
struct ScreenMapping {
    bool orthographic = false;
    float orthographicSize = 0;
    float tanHalfFieldOfView = 0;
    float aspect = 1;
    Vec2 screen;

    Vec3 apply(Vec3 view) const {
        const float halfHeight = orthographic ? orthographicSize : view.z * tanHalfFieldOfView;
        const Vec2 half{halfHeight * aspect, halfHeight};
        if (half.x == 0 || half.y == 0) {
            return {0, 0, view.z};
        }
        return {(view.x / half.x + 1) * 0.5f * screen.x, (view.y / half.y + 1) * 0.5f * screen.y, view.z};
    }
};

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
    Vec3 viewToScreenPoint(Vec3 view) const { return screenMapping().apply(view); }
    ScreenMapping screenMapping() const;

  private:
    void attached() override;
};

} // namespace eng
