/*
 * Keeps each attached collider in the shared component list and answers what every shape has in
 * common: which body it belongs to, where its centre lies and whether its values are usable.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The derived part is already gone here, so forget() must not call the shape's virtual methods.
Collider::~Collider() {
    if (world_) {
        world_->forget(*this);
    }
    if (hasOwner()) {
        ComponentList<Collider>::instance().remove(*this);
    }
}

void Collider::attached() {
    ComponentList<Collider>::instance().add(*this);
}

// The walk starts at the collider's own object, so a body there wins over one on a parent.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* body = t->gameObject().ownRigidbody()) {
            return body;
        }
    }
    return nullptr;
}

Vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

bool Collider::validShape() const {
    return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z) && validSize();
}

float Collider::largestScale() const {
    Vec3 s = transform().lossyScale();
    // Absolute values let a mirrored axis count: scale (1, -4, 2) gives 4.
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

} // namespace eng
