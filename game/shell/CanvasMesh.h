#pragma once

#include "engine/core/Math.h"
#include "engine/render/UIGeometry.h"

#include <vector>

// A UI graphic that draws a mesh stretched over its rectangle: the mesh's bounds fill the size,
// placed by the pivot. Its geometry is rebuilt whenever the mesh or the rectangle is set.
class CanvasMesh : public eng::UIGeometry {
  public:
    struct MeshData {
        std::vector<eng::Vec3> vertices;
        std::vector<eng::Vec2> uv; // fewer than the vertices: every vertex gets (0, 0)
        std::vector<int> triangles;
    };
    struct Bounds {
        eng::Vec3 min, size;
    };

    const MeshData& Mesh() const { return mesh_; }
    void setMesh(MeshData mesh);
    eng::Vec2 size() const { return size_; }
    void setSize(eng::Vec2 pixels); // the rectangle

    // Makes the geometry again (after a change of the colour or the pivot).
    void rebuild();

    // A point of the mesh's space to the screen, and back (z = 0).
    eng::Vec3 TransformVertex(eng::Vec3 vertex) const;
    eng::Vec3 InverseTransformVertex(eng::Vec3 screen) const;

    static Bounds boundsOf(const std::vector<eng::Vec3>& vertices);

  private:
    eng::Vec2 toRect(eng::Vec3 vertex, const Bounds& bounds) const;
    MeshData mesh_;
    eng::Vec2 size_{100, 100};
};
