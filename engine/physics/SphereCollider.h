#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// A ball: a circle in the planar simulation, a sphere for ray casts. The radius grows with the
// largest component of the lossy scale.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    float worldRadius() const;
    std::optional<float> raycast(const Ray& ray, float maxDistance) const override;
    PlanarShape planarShape() const override;
    Vec3 ownSize() const override { return {radius, 0, 0}; }

  private:
    bool validSize() const override;
};

} // namespace eng
