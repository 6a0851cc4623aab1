#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace eng {

class GameObject;

// Position, rotation and scale relative to a parent. World values are derived through the parent chain.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) { touch(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays (the usual reparenting).
    void setParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(const char* childName) const; // direct child by name, active or not

    // Every change of a local value or of the parent takes the next stamp of one clock shared by all
    // transforms, so whoever caches a world value can tell cheaply whether it may be stale.
    std::uint64_t changeStamp() const { return stamp_; }
    static std::uint64_t latestStamp() { return clock_; }
    // Whether this transform or an ancestor changed after the stamp.
    bool changedSince(std::uint64_t stamp) const;

  private:
    void touch() { stamp_ = ++clock_; }

    static inline std::uint64_t clock_ = 0;
    std::uint64_t stamp_ = 0;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace eng
