#pragma once

#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <optional>

namespace eng {
class GameObject;
}

// The shadow a piece casts on the pitch under the sun: it lies away from the sun by the piece's
// height, follows the piece without turning with it, is soft or hard as the sun's shadows are, and
// is gone while the sun casts none.
class UnitShadow : public eng::Behaviour {
  public:
    eng::Light* sun = nullptr;
    eng::GameObject* caster = nullptr;
    float height = 0.5f;     // how far the caster's top stands above the pitch
    float pitchDepth = 0.0f; // world z the shadow lies at
    eng::Material hard;      // looks of the shadow for each kind of shadows
    eng::Material soft;

    void awake() override;
    void lateUpdate() override;

  private:
    // What the last placement came from; while none of it changed, the shadow stays where it lies.
    struct Placement {
        std::uint64_t stamp = 0; // transforms changed after it moved since
        const eng::GameObject* caster = nullptr;
        const eng::Light* sun = nullptr;
        float height = 0;
        float pitchDepth = 0;
        bool operator==(const Placement&) const = default;
    };

    eng::MeshRenderer* renderer_ = nullptr;
    eng::LightShadows shown_ = eng::LightShadows::Hard; // the look the renderer carries
    std::optional<Placement> placed_;
};
