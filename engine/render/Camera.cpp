/*
 * Converts points between world, view and screen, working from the transform, the public fields
 * and the current screen size at each call. The half extents at a depth link both directions:
 * dividing by them gives -1 to 1 across the view, multiplying undoes it. Attached cameras sit in a
 * shared list, which main searches in order.
 */
#include "engine/render/Camera.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

namespace eng {

Camera::~Camera() {
    // Only attaching adds a camera to the list, so one without an owner has nothing to remove.
    if (hasOwner()) {
        ComponentList<Camera>::instance().remove(*this);
    }
}

void Camera::attached() {
    ComponentList<Camera>::instance().add(*this);
}

Camera* Camera::main() {
    for (auto* camera : ComponentList<Camera>::instance().items()) {
        const GameObject& object = camera->gameObject();
        if (object.activeInHierarchy() && object.compareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vec2 Camera::halfExtentsAt(float viewDepth) const {
    // With a field of view of 60 at depth 10, the half height is 10 * tan(30°), about 5.77;
    // orthographic views ignore the depth.
    float halfHeight = orthographic ? orthographicSize : viewDepth * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    return {halfHeight * aspect(), halfHeight};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Quat inverse = transform().rotation().inverse();
    Vec3 view = inverse * (world - transform().position());
    Vec2 half = halfExtentsAt(view.z);
    // In perspective the extents shrink to zero at the camera's own plane, where the divisions
    // below would fail.
    if (half.x == 0 || half.y == 0) {
        return {0, 0, view.z};
    }
    float ndcX = view.x / half.x;
    float ndcY = view.y / half.y;
    return {(ndcX + 1) * 0.5f * static_cast<float>(Screen::width()),
            (ndcY + 1) * 0.5f * static_cast<float>(Screen::height()), view.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    float ndcX = screen.x / static_cast<float>(Screen::width()) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(Screen::height()) * 2 - 1;
    Vec2 half = halfExtentsAt(screen.z);
    Vec3 view{ndcX * half.x, ndcY * half.y, screen.z};
    return transform().position() + transform().rotation() * view;
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    Vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClip});
    if (orthographic) {
        return Ray{nearPoint, transform().forward().normalized()};
    }
    // Perspective rays fan out from the camera position, so nearClip must not be zero: the two
    // points would coincide and give no direction.
    return Ray{nearPoint, (nearPoint - transform().position()).normalized()};
}

Vec3 Camera::worldToViewPoint(Vec3 world) const {
    return transform().rotation().inverse() * (world - transform().position());
}

// A snapshot: later changes to the fields or the screen size need a new mapping.
ScreenMapping Camera::screenMapping() const {
    return {orthographic,
            orthographicSize,
            std::tan(fieldOfView * 0.5f * kDeg2Rad),
            aspect(),
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

} // namespace eng
