#pragma once

#include "engine/render/Affine.h"
#include "engine/render/MeshProjector.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

// The screen triangles each renderer gave each camera last frame, reused while the renderer's mesh and
// look and the camera's view are all as they were and its placement moved no point of it by more than
// a tenth of a pixel: most of a match stands still, and what comes to rest creeps for seconds.
class ProjectionCache {
  public:
    // Everything a renderer's triangles depend on besides the camera.
    struct Inputs {
        const MeshData* mesh = nullptr; // nullptr: a text, on the rectangle textMin..textMax
        unsigned meshRevision = 0;
        Vec2 textMin, textMax;
        float reach = 0; // how far the mesh's points lie from its origin, at most, in any coordinate
        Affine model;
        MeshStyle style;
        bool operator==(const Inputs&) const = default;
    };
    using Project = std::function<void(std::vector<SDL_Vertex>&)>;

    // Starts a camera's pass (cameras and renderers are told apart by their attach serials).
    void beginCamera(std::uint64_t camera, const MeshProjector::View& view);
    // A custom mesh is held until the entry goes, so its address cannot come back as another mesh.
    const std::vector<SDL_Vertex>& triangles(std::uint64_t renderer, const Inputs& inputs,
                                             const std::shared_ptr<const MeshData>& customMesh,
                                             const Project& project);
    // Forgets the renderers and cameras that were not drawn since the last call.
    void endFrame();

    std::size_t size() const;
    // Renderers projected afresh since the cache was made (for benchmarks and tests).
    std::uint64_t misses() const { return misses_; }

    // Moves of a renderer that shift none of its points on the output by more than this are not drawn.
    static constexpr float kKeptShift = 0.1f; // pixels

  private:
    struct Entry {
        Inputs inputs;
        std::shared_ptr<const MeshData> customMesh;
        std::vector<SDL_Vertex> triangles;
        bool used = false;
    };
    struct CameraEntries {
        MeshProjector::View view;
        std::unordered_map<std::uint64_t, Entry> renderers;
        bool used = false;
    };

    std::unordered_map<std::uint64_t, CameraEntries> cameras_;
    CameraEntries* current_ = nullptr;
    std::uint64_t misses_ = 0;
};

} // namespace eng
