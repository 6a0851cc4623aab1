#include "engine/render/ProjectionCache.h"

namespace eng {

void ProjectionCache::beginCamera(std::uint64_t camera, const MeshProjector::View& view) {
    auto [at, added] = cameras_.try_emplace(camera);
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
    if (added || !(entry.inputs == inputs) || entry.customMesh != customMesh) {
        entry.inputs = inputs;
        entry.customMesh = customMesh;
        entry.triangles.clear();
        project(entry.triangles);
        ++misses_;
    }
    return entry.triangles;
}

void ProjectionCache::endFrame() {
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
