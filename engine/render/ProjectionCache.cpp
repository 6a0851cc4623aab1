/*
 * Keeps each renderer's projected triangles per camera and projects again only when its inputs
 * changed or its move would show. A frame runs beginCamera(), then triangles() for the renderers
 * of that camera, and endFrame() once after the last camera; current_ carries the camera from the
 * first to the second. The used flags set on the way tell endFrame() what to forget.
 */
#include "engine/render/ProjectionCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

float largest(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// At most how far, in output pixels, a point of a mesh within `reach` of its origin (in each
// coordinate) lands from where it landed, placed by `now` instead of `was`.
float screenShift(const MeshProjector::View& view, const Affine& was, const Affine& now, float reach) {
    const Affine a = view.worldToView.after(was);
    const Affine b = view.worldToView.after(now);
    const float moved = largest(b.translation - a.translation) +
                        reach * (largest(b.c0 - a.c0) + largest(b.c1 - a.c1) + largest(b.c2 - a.c2));
    const float aspect = view.screenSize.y > 0 ? view.screenSize.x / view.screenSize.y : 1.0f;
    // Output and screen may differ in proportion, so the axis with more pixels per unit sets the
    // bound.
    const float pixelsAcross = std::max(view.outputSize.y, view.outputSize.x / aspect);
    if (view.orthographic) {
        return moved * pixelsAcross / (2 * view.orthographicSize);
    }
    // A point at depth z lands at focal * (x / z), so the nearer it comes, the further it shifts.
    const float extent = reach * (largest(a.c0) + largest(a.c1) + largest(a.c2));
    const float nearest = std::min(a.translation.z, b.translation.z) - extent - moved;
    // The negated test makes a NaN count as too near as well; infinity then forces a new
    // projection.
    if (!(nearest > view.nearClip)) {
        return std::numeric_limits<float>::infinity();
    }
    const float across = std::max(std::abs(a.translation.x), std::abs(a.translation.y)) + extent + moved;
    const float focal = pixelsAcross / (2 * std::tan(view.fieldOfView * kDeg2Rad / 2));
    return focal * (moved / nearest + across * moved / (nearest * nearest));
}

} // namespace

void ProjectionCache::beginCamera(std::uint64_t camera, const MeshProjector::View& view) {
    auto [at, added] = cameras_.try_emplace(camera);
    // Pointers to unordered_map elements survive later insertions, so current_ stays valid until
    // endFrame() erases.
    current_ = &at->second;
    if (!added && !(current_->view == view)) {
        current_->renderers.clear();
    }
    current_->view = view;
    current_->used = true;
}

const std::vector<SDL_Vertex>& ProjectionCache::triangles(std::uint64_t renderer, const Inputs& inputs,
                                                          const std::shared_ptr<const MeshData>& customMesh,
                                                          const Project& project) {
    auto [at, added] = current_->renderers.try_emplace(renderer);
    Entry& entry = at->second;
    entry.used = true;
    Inputs samePlace = inputs;
    // With the model evened out, the comparison below covers the other inputs, and the model gets
    // its own tolerance.
    samePlace.model = entry.inputs.model;
    const bool kept =
        !added && entry.customMesh == customMesh && samePlace == entry.inputs &&
        (inputs.model == entry.inputs.model ||
         screenShift(current_->view, entry.inputs.model, inputs.model, inputs.reach) <= kKeptShift);
    // A kept entry also keeps its old model, so small moves add up: at 0.04 pixels a frame, the
    // third reaches 0.12 and projects again.
    if (!kept) {
        entry.inputs = inputs;
        entry.customMesh = customMesh;
        entry.triangles.clear();
        project(entry.triangles);
        ++misses_;
    }
    return entry.triangles;
}

void ProjectionCache::endFrame() {
    // Flags are cleared only on what survives, ready for the next frame.
    std::erase_if(cameras_, [](const auto& camera) { return !camera.second.used; });
    for (auto& [id, camera] : cameras_) {
        camera.used = false;
        std::erase_if(camera.renderers, [](const auto& renderer) { return !renderer.second.used; });
        for (auto& [renderer, entry] : camera.renderers) {
            entry.used = false;
        }
    }
    current_ = nullptr;
}

std::size_t ProjectionCache::size() const {
    std::size_t entries = 0;
    for (const auto& [id, camera] : cameras_) {
        entries += camera.renderers.size();
    }
    return entries;
}

} // namespace eng
