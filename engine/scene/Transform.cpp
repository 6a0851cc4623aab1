/*
 * Stores a pose relative to the parent and derives world values by recursing up the parent chain;
 * the world setters go back through that chain to a local value. setParent and the destructor keep
 * the parent and child links in step on both sides. A change stamps only the transform itself, so
 * changedSince has to look at the ancestors too.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace eng {

Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children still attached become roots. They keep their local values, so their world pose can
    // change, hence the new stamp; the refresh updates the states they took from this parent.
    for (auto* child : children_) {
        child->parent_ = nullptr;
        child->touch();
        child->owner_->refreshHierarchyState();
    }
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * Vec3::scale(localScale_, local);
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint, outermost parent first. For a root at x = 1 with scale 2 and no rotation,
// world x = 5 gives (5 - 1) / 2 = 2. An axis with zero scale gives 0 instead of a division by
// zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 r = localRotation_.inverse() * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat world) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * world : world).normalized();
    touch();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) {
        return;
    }
    for (auto* p = newParent; p; p = p->parent_) {
        if (p == this) {
            return; // would make a cycle
        }
    }
    // Read before the links change, because these values depend on the old parent chain.
    bool wasActive = owner_->activeInHierarchy();
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    touch();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        // World scale 2 under a parent of world scale 4 becomes local scale 0.5.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // a new parent can switch the object on or off in the hierarchy
    owner_->refreshHierarchyState();
    // Must follow the refresh, since it compares wasActive with the updated state to decide
    // whether hooks run.
    World::onActiveChanged(*owner_, wasActive);
}

bool Transform::changedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->stamp_ > stamp) {
            return true;
        }
    }
    return false;
}

Transform* Transform::find(const char* childName) const {
    for (auto* child : children_) {
        if (child->gameObject().name() == childName) {
            return child;
        }
    }
    return nullptr;
}

} // namespace eng
