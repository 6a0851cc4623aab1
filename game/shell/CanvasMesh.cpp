/*
 * Turns a mesh into UI geometry that fills a rectangle, and converts points between the mesh's
 * space and the screen. Both uses go through the mesh's bounds and the pivot, so a converted point
 * agrees with the drawn one as long as rebuild has run since the last change.
 */
#include "game/shell/CanvasMesh.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

float safe(float extent) {
    return extent != 0 ? extent : 1; // a flat mesh keeps its points on the rectangle's edge
}

} // namespace

CanvasMesh::Bounds CanvasMesh::boundsOf(const std::vector<eng::Vec3>& vertices) {
    if (vertices.empty()) {
        return {};
    }
    // Starts from a real vertex, not from zero, so a mesh far from the origin does not get the
    // origin into its bounds.
    eng::Vec3 lo = vertices.front(), hi = vertices.front();
    for (const auto& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    return {lo, hi - lo};
}

// Gives the position relative to the pivot. With bounds from 0 to 2, pivot 0.5 and width 100, x =
// 2 becomes (1 - 0.5) * 100 = 50.
eng::Vec2 CanvasMesh::toRect(eng::Vec3 vertex, const Bounds& bounds) const {
    const eng::Vec2 n{(vertex.x - bounds.min.x) / safe(bounds.size.x) - pivot.x,
                      (vertex.y - bounds.min.y) / safe(bounds.size.y) - pivot.y};
    return {n.x * size_.x, n.y * size_.y};
}

void CanvasMesh::rebuild() {
    vertices.clear();
    indices.clear();
    if (mesh_.vertices.empty()) {
        return;
    }
    const Bounds bounds = boundsOf(mesh_.vertices);
    const bool hasUv = mesh_.uv.size() >= mesh_.vertices.size();
    vertices.reserve(mesh_.vertices.size());
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
        vertices.push_back(
            {toRect(mesh_.vertices[i], bounds), hasUv ? mesh_.uv[i] : eng::Vec2{0, 0}, colour});
    }
    // Rounds down to full triangles: of 7 indices, 6 are used.
    const size_t whole = mesh_.triangles.size() / 3 * 3;
    for (size_t i = 0; i < whole; ++i) {
        const int index = mesh_.triangles[i];
        // an index outside the mesh would read past its vertices: the triangle is dropped
        if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
            // Cuts back to the start of the current triangle, so a bad index at i = 7 leaves 6
            // indices. The loop then ends, and the triangles after it are left out too.
            indices.resize(i / 3 * 3);
            break;
        }
        indices.push_back(index);
    }
}

void CanvasMesh::setMesh(MeshData mesh) {
    mesh_ = std::move(mesh);
    rebuild();
}

void CanvasMesh::setSize(eng::Vec2 pixels) {
    size_ = pixels;
    rebuild();
}

// Scales, then turns about z, then moves to the pivot point; the inverse has to undo these steps
// in the opposite order.
eng::Vec3 CanvasMesh::TransformVertex(eng::Vec3 vertex) const {
    const eng::Vec2 local = toRect(vertex, boundsOf(mesh_.vertices));
    const eng::Vec3 scale = transform().lossyScale();
    const float turn = transform().eulerAngles().z * eng::kDeg2Rad;
    const eng::Vec2 scaled{local.x * scale.x, local.y * scale.y};
    const eng::Vec2 at = pivotPoint();
    return {at.x + scaled.x * std::cos(turn) - scaled.y * std::sin(turn),
            at.y + scaled.x * std::sin(turn) + scaled.y * std::cos(turn), 0};
}

eng::Vec3 CanvasMesh::InverseTransformVertex(eng::Vec3 screen) const {
    const eng::Vec3 scale = transform().lossyScale();
    const float turn = transform().eulerAngles().z * eng::kDeg2Rad;
    const eng::Vec2 at = pivotPoint();
    const eng::Vec2 d{screen.x - at.x, screen.y - at.y};
    const eng::Vec2 unturned{d.x * std::cos(turn) + d.y * std::sin(turn),
                             -d.x * std::sin(turn) + d.y * std::cos(turn)};
    // A zero scale or size is divided by as 1, which avoids infinite results.
    const eng::Vec2 local{unturned.x / safe(scale.x), unturned.y / safe(scale.y)};
    const Bounds bounds = boundsOf(mesh_.vertices);
    return {(local.x / safe(size_.x) + pivot.x) * bounds.size.x + bounds.min.x,
            (local.y / safe(size_.y) + pivot.y) * bounds.size.y + bounds.min.y, 0};
}
