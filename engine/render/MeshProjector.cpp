/*
 * Turns a mesh into coloured, textured screen triangles for the camera it was built with. append()
 * places the vertices in the camera frame and shades them, drops triangles facing away, sorts the
 * rest by depth and passes each to clipAndEmit(), by way of splitByTextureCells() when textured.
 * The member buffers are reused between calls, so one projector serves one append() at a time. The
 * camera is held by reference and must outlive the projector, while the view and screen mappings
 * are taken at construction and don't follow later moves.
 */
#include "engine/render/MeshProjector.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {

// Clipping a hair outside the screen keeps clipped edges off the visible border.
constexpr float kGuardBand = 1.02f;
// Beyond this many repeats of a texture on one triangle the picture is stretched instead.
constexpr int kMaxTextureCells = 4096;
const Vec3 kTowardLight =
    Vec3{-0.35f, 0.55f, -1.0f}.normalized(); // camera frame, upper left, behind the viewer

Uint8 channel(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Returns 0.5 for a surface turned away from the light and up to 1 for one facing it, so unlit
// sides stay visible at half brightness.
float lightOn(Vec3 viewNormal) {
    return 0.5f + 0.5f * std::max(0.0f, Vec3::dot(viewNormal.normalized(), kTowardLight));
}

} // namespace

MeshProjector::MeshProjector(const Camera& camera, Vec2 outputSize)
    : camera_(camera), view_(Affine::sample([&](Vec3 p) { return camera.worldToViewPoint(p); })),
      screen_(camera.screenMapping()),
      outputSize_(outputSize), outputPerScreen_{outputSize.x / static_cast<float>(Screen::width()),
                                                outputSize.y / static_cast<float>(Screen::height())} {
    // A point is inside where its distance is 0 or more for all six planes. Depth is +z in the
    // camera frame, so a near clip of 0.3 keeps z - 0.3 >= 0.
    frustum_[0] = {{0, 0, 1}, -camera.nearClip};
    frustum_[1] = {{0, 0, -1}, camera.farClip};
    if (camera.orthographic) {
        Vec2 half = camera.halfExtentsAt(1) * kGuardBand;
        frustum_[2] = {{1, 0, 0}, half.x};
        frustum_[3] = {{-1, 0, 0}, half.x};
        frustum_[4] = {{0, 1, 0}, half.y};
        frustum_[5] = {{0, -1, 0}, half.y};
    } else {
        // The half extents at depth 1 are how fast the view widens: with slope.x = 0.5, a point at
        // z = 10 passes while x + 5 >= 0 and -x + 5 >= 0.
        Vec2 slope = camera.halfExtentsAt(1) * kGuardBand;
        frustum_[2] = {{1, 0, slope.x}, 0};
        frustum_[3] = {{-1, 0, slope.x}, 0};
        frustum_[4] = {{0, 1, slope.y}, 0};
        frustum_[5] = {{0, -1, slope.y}, 0};
    }
}

MeshProjector::View MeshProjector::view() const {
    return {view_,
            outputSize_,
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
            camera_.orthographic,
            camera_.fieldOfView,
            camera_.orthographicSize,
            camera_.nearClip,
            camera_.farClip};
}

PaintItem MeshProjector::paintItem(const Affine& model, Vec3 localMin, Vec3 localMax, bool flat) const {
    Affine toView = view_.after(model);
    PaintItem item;
    item.centre = toView.apply((localMin + localMax) * 0.5f);
    item.flat = flat;
    item.normal = toView.normal({0, 0, -1});
    item.screenMin = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    item.screenMax = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number pick max or min per axis: 5 (binary 101) is max x,
        // min y, max z.
        Vec3 local{corner & 1 ? localMax.x : localMin.x, corner & 2 ? localMax.y : localMin.y,
                   corner & 4 ? localMax.z : localMin.z};
        Vec3 view = toView.apply(local);
        if (view.z < camera_.nearClip) {
            // Reaches behind the viewer: it may cover any part of the screen.
            item.screenMin = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
            item.screenMax = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
            return item;
        }
        Vec2 screen = toOutput(view);
        item.screenMin = {std::min(item.screenMin.x, screen.x), std::min(item.screenMin.y, screen.y)};
        item.screenMax = {std::max(item.screenMax.x, screen.x), std::max(item.screenMax.y, screen.y)};
    }
    return item;
}

std::optional<float> MeshProjector::projectedLength(Vec3 world, Vec3 segment) const {
    Vec3 start = view_.apply(world);
    Vec3 end = view_.apply(world + segment);
    if (start.z < camera_.nearClip || end.z < camera_.nearClip) {
        return std::nullopt;
    }
    Vec2 a = toOutput(start), b = toOutput(end);
    return (b - a).length();
}

// The normal comes from the vertices, not from the winding, so index order doesn't decide what is
// dropped. With a centroid at (0, 0, 5), a normal of (0, 0, -1) gives -5 and faces the viewer.
bool MeshProjector::facesCamera(Vec3 normal, Vec3 centroid) const {
    if (normal.sqrLength() == 0) {
        // Vertex normals that cancel out give no side to judge by, so the triangle is kept.
        return true;
    }
    // The viewer (the origin of the camera frame) must be on the outer side of the face's plane.
    return camera_.orthographic ? normal.z < 0 : Vec3::dot(normal, centroid) < 0;
}

void MeshProjector::append(const MeshData& mesh, const Affine& model, const MeshStyle& style,
                           std::vector<SDL_Vertex>& out) {
    Affine toView = view_.after(model);
    // Each vertex once, however many triangles share it.
    corners_.resize(mesh.vertices.size());
    normals_.resize(mesh.vertices.size());
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        const MeshVertex& vertex = mesh.vertices[v];
        Vec3 normal = toView.normal(vertex.normal);
        ClipVertex& corner = corners_[v];
        corner.view = toView.apply(vertex.position);
        corner.uv = {vertex.uv.x * style.uvScale.x + style.uvOffset.x,
                     vertex.uv.y * style.uvScale.y + style.uvOffset.y};
        corner.shade = mesh.lit ? lightOn(normal) : 1.0f;
        normals_[v] = normal.normalized();
    }
    triangles_.clear();
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle triangle{};
        Vec3 faceNormal{}, centroid{};
        for (size_t k = 0; k < 3; ++k) {
            const auto v = static_cast<size_t>(mesh.indices[i + k]);
            triangle.corners[k] = corners_[v];
            faceNormal += normals_[v];
            centroid += corners_[v].view / 3.0f;
        }
        if (facesCamera(faceNormal, centroid)) {
            triangle.depth = centroid.z;
            triangles_.push_back(triangle);
        }
    }
    // SDL draws without a depth buffer, so nearer triangles must come later to cover farther ones;
    // equal depths keep the mesh's order.
    std::stable_sort(triangles_.begin(), triangles_.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
    for (const auto& triangle : triangles_) {
        polygon_.assign(triangle.corners.begin(), triangle.corners.end());
        if (style.textured) {
            splitByTextureCells(polygon_, style, out);
        } else {
            clipAndEmit(polygon_, style, out);
        }
    }
}

// Cuts a polygon along whole texture coordinates, since an emitted piece can only use 0..1 of the
// picture. The input must not be column_ or cell_, which are overwritten here.
void MeshProjector::splitByTextureCells(const std::vector<ClipVertex>& polygon, const MeshStyle& style,
                                        std::vector<SDL_Vertex>& out) {
    // The tolerance stops rounding from adding a sliver of a cell: a high of 1.00005 still ends at
    // 1, and a low of -0.00005 starts at 0.
    constexpr float kEpsilon = 1e-4f;
    Vec2 low = polygon[0].uv, high = polygon[0].uv;
    for (const auto& v : polygon) {
        low = {std::min(low.x, v.uv.x), std::min(low.y, v.uv.y)};
        high = {std::max(high.x, v.uv.x), std::max(high.y, v.uv.y)};
    }
    int u0 = static_cast<int>(std::floor(low.x + kEpsilon)),
        v0 = static_cast<int>(std::floor(low.y + kEpsilon));
    // A coordinate constant at 2 gives floor 2 and ceil 2; the max makes that one cell, 2..3,
    // instead of none.
    int u1 = std::max(u0 + 1, static_cast<int>(std::ceil(high.x - kEpsilon)));
    int v1 = std::max(v0 + 1, static_cast<int>(std::ceil(high.y - kEpsilon)));
    // The product is taken in long long because two large int spans could overflow. Past the limit
    // the coordinates go on unsplit and are clamped to 0..1 when emitted.
    if (static_cast<long long>(u1 - u0) * (v1 - v0) > kMaxTextureCells) {
        clipAndEmit(polygon, style, out);
        return;
    }
    const auto origin = Vec2{static_cast<float>(u0), static_cast<float>(v0)};
    if (u1 == u0 + 1 && v1 == v0 + 1 && low.x >= origin.x && low.y >= origin.y && high.x <= origin.x + 1 &&
        high.y <= origin.y + 1) {
        // Inside one cell: cutting at its edges would keep every corner as it is.
        cell_ = polygon;
        for (auto& corner : cell_) {
            corner.uv = corner.uv - origin;
        }
        clipAndEmit(cell_, style, out);
        return;
    }
    for (int u = u0; u < u1; ++u) {
        // Columns are cut first and each column then into rows, so the row cuts work on a smaller
        // polygon; fewer than three corners means no overlap with the strip.
        PolygonClip::byUv(polygon, 0, static_cast<float>(u), static_cast<float>(u + 1), column_);
        if (column_.size() < 3) {
            continue;
        }
        for (int v = v0; v < v1; ++v) {
            PolygonClip::byUv(column_, 1, static_cast<float>(v), static_cast<float>(v + 1), cell_);
            if (cell_.size() < 3) {
                continue;
            }
            for (auto& corner : cell_) {
                corner.uv = corner.uv - Vec2{static_cast<float>(u), static_cast<float>(v)};
            }
            clipAndEmit(cell_, style, out);
        }
    }
}

// Works on scratchA_ and scratchB_ in turn, so the caller's polygon must be neither. A cut that
// leaves fewer than three corners ends the polygon without output.
void MeshProjector::clipAndEmit(const std::vector<ClipVertex>& polygon, const MeshStyle& style,
                                std::vector<SDL_Vertex>& out) {
    scratchA_ = polygon;
    const bool inside = std::all_of(polygon.begin(), polygon.end(), [&](const ClipVertex& corner) {
        return std::all_of(frustum_.begin(), frustum_.end(),
                           [&](const ClipPlane& plane) { return plane.distance(corner.view) >= 0; });
    });
    // Clipping keeps a polygon that lies wholly inside as it is; most of a frame's polygons do.
    for (size_t p = 0; !inside && p < frustum_.size(); ++p) {
        PolygonClip::byPlane(scratchA_, frustum_[p], scratchB_);
        std::swap(scratchA_, scratchB_);
        if (scratchA_.size() < 3) {
            return;
        }
    }
    auto vertexOf = [&](const ClipVertex& corner) {
        Vec2 position = toOutput(corner.view);
        SDL_Vertex vertex{};
        vertex.position = {position.x, position.y};
        vertex.color = {channel(style.colour.x * corner.shade), channel(style.colour.y * corner.shade),
                        channel(style.colour.z * corner.shade), channel(style.colour.w)};
        // SDL's pictures start at the top row; clipping can leave a coordinate a rounding error outside
        // its cell, which SDL refuses
        vertex.tex_coord = {std::clamp(corner.uv.x, 0.0f, 1.0f), std::clamp(1.0f - corner.uv.y, 0.0f, 1.0f)};
        return vertex;
    };
    // A fan around corner 0, which relies on the polygon being convex, as a triangle cut by planes
    // stays: five corners give 0-1-2, 0-2-3 and 0-3-4.
    for (size_t k = 1; k + 1 < scratchA_.size(); ++k) {
        out.push_back(vertexOf(scratchA_[0]));
        out.push_back(vertexOf(scratchA_[k]));
        out.push_back(vertexOf(scratchA_[k + 1]));
    }
}

// Screen y runs up and output y runs down: with a 540-high screen on a 1080-high output, y = 540
// lands at 0 and y = 135 at 1080 - 270 = 810.
Vec2 MeshProjector::toOutput(Vec3 view) const {
    Vec3 screen = screen_.apply(view);
    return {screen.x * outputPerScreen_.x, outputSize_.y - screen.y * outputPerScreen_.y};
}

} // namespace eng
