#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

#include <utility>
#include <vector>

namespace eng {

struct MeshVertex {
    Vec3 position;
    Vec3 normal; // outward
    Vec2 uv;     // (0, 0) is the bottom-left of the picture
};

// Triangles as index triples into vertices.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;
    bool lit = false; // shaded by the fixed light (solids); flat meshes keep their colour
    // Raised by whoever changes a mesh in place while a renderer draws it: the renderer reuses the
    // triangles it projected while the revision stays.
    unsigned revision = 0;
};

// The tessellated primitive meshes of unit size, and flat rectangles for text.
class MeshLibrary {
  public:
    static const MeshData& get(Mesh mesh);
    // A flat rectangle in the x-y plane facing -z, the whole picture stretched over it.
    static MeshData rectangle(Vec2 min, Vec2 max, int cells = 1);
    // Smallest and largest corner of the vertices; both zero for an empty mesh.
    static std::pair<Vec3, Vec3> bounds(const MeshData& mesh);
};

} // namespace eng
