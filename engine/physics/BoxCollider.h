#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A box of the given size in the object's local space: its x-y footprint in the planar simulation,
// an oriented 3D box (rotation and scale of the whole parent chain) for ray casts.
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};

    std::optional<float> raycast(const Ray& ray, float maxDistance) const override;
    PlanarShape planarShape() const override;
    Vec3 ownSize() const override { return size; }

  private:
    bool validSize() const override;
};

} // namespace eng
