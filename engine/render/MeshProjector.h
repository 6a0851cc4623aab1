#pragma once

#include "engine/render/Affine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PaintOrder.h"
#include "engine/render/PolygonClip.h"

#include <SDL2/SDL_render.h>

#include <array>
#include <optional>
#include <vector>

namespace eng {

struct MeshStyle {
    Vec4 colour{1, 1, 1, 1};
    bool textured = false;
    Vec2 uvScale{1, 1};
    Vec2 uvOffset{0, 0};
    bool operator==(const MeshStyle&) const = default;
};

// Turns meshes into screen triangles for one camera: back faces dropped, clipped to the view volume
// (so nothing behind the near plane is projected), far triangles first, textures repeated by
// splitting at whole texture coordinates.
class MeshProjector {
  public:
    // Everything the projection depends on besides the mesh: equal views turn a mesh into equal triangles.
    struct View {
        Affine worldToView;
        Vec2 outputSize;
        Vec2 screenSize;
        bool orthographic = false;
        float fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
        bool operator==(const View&) const = default;
    };

    MeshProjector(const Camera& camera, Vec2 outputSize);

    View view() const;

    // What the painter's order needs of a mesh whose local bounds are [localMin, localMax]; flat meshes
    // lie in their z = 0 plane.
    PaintItem paintItem(const Affine& model, Vec3 localMin, Vec3 localMax, bool flat) const;
    // Output pixels spanned by a world segment starting at a point; nullopt unless the point is in front.
    std::optional<float> projectedLength(Vec3 world, Vec3 segment) const;
    void append(const MeshData& mesh, const Affine& model, const MeshStyle& style,
                std::vector<SDL_Vertex>& out);

  private:
    struct Triangle {
        float depth;
        std::array<ClipVertex, 3> corners;
    };

    bool facesCamera(Vec3 normal, Vec3 centroid) const;
    void splitByTextureCells(const std::vector<ClipVertex>& polygon, const MeshStyle& style,
                             std::vector<SDL_Vertex>& out);
    void clipAndEmit(const std::vector<ClipVertex>& polygon, const MeshStyle& style,
                     std::vector<SDL_Vertex>& out);
    Vec2 toOutput(Vec3 view) const;

    const Camera& camera_;
    Affine view_;
    ScreenMapping screen_;
    Vec2 outputSize_;
    Vec2 outputPerScreen_;
    std::array<ClipPlane, 6> frustum_;
    std::vector<Triangle> triangles_;
    std::vector<ClipVertex> corners_; // the mesh's vertices in the camera frame
    std::vector<Vec3> normals_;       // and their unit normals
    std::vector<ClipVertex> polygon_, scratchA_, scratchB_, column_, cell_;
};

} // namespace eng
