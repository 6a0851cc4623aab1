/*
 * Lays the shadow on the pitch after the frame's updates, offset along the sun's direction.
 * Visibility and material are settled first; the placement is then skipped unless the caster, the
 * sun, the shadow itself or a setting changed.
 */
#include "game/pitch/UnitShadow.h"

#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

void UnitShadow::awake() {
    renderer_ = gameObject().getComponent<eng::MeshRenderer>();
}

void UnitShadow::lateUpdate() {
    if (!renderer_ || !sun || !caster) {
        return;
    }
    renderer_->enabled = sun->shadows != eng::LightShadows::None;
    if (!renderer_->enabled) {
        return;
    }
    if (sun->shadows != shown_) {
        shown_ = sun->shadows;
        renderer_->material = shown_ == eng::LightShadows::Soft ? soft : hard;
    }
    const eng::Transform& casterPlace = caster->transform();
    // The stamp is compared with itself here, so only the other fields count; changedSince does
    // the real test on the stamp.
    if (placed_ && *placed_ == Placement{placed_->stamp, caster, sun, height, pitchDepth} &&
        !casterPlace.changedSince(placed_->stamp) && !sun->transform().changedSince(placed_->stamp) &&
        !transform().changedSince(placed_->stamp)) {
        return;
    }
    // the sun shines along its forward axis, down onto the pitch (+z); a steeper sun, a shorter shadow
    eng::Vec3 along = sun->transform().forward();
    float down = std::max(along.z, 0.2f);
    eng::Vec3 offset{along.x / down * height, along.y / down * height, 0};
    eng::Vec3 foot = casterPlace.position();
    transform().setPosition({foot.x + offset.x, foot.y + offset.y, pitchDepth});
    transform().setRotation({});
    // Stamped after the shadow's own move, which would otherwise count as a change next frame.
    placed_ = Placement{eng::Transform::latestStamp(), caster, sun, height, pitchDepth};
}
