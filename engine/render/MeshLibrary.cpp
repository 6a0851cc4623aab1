/*
 * Builds the primitive meshes as vertex and index lists, and measures their bounds. Flat grids
 * come from addFace, which serves both rectangle() and the six sides of the box, while the disc
 * and sphere are built from angles. get() builds the four shared meshes on its first call and then
 * hands out references to them. Solids are marked as lit, and the flat meshes are not.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>

namespace eng {
namespace {

constexpr int kQuadCells = 4; // keeps the affine texture mapping close to perspective-correct
constexpr int kDiscSegments = 48;
constexpr int kSphereSegments = 24;
constexpr int kSphereRings = 16;

// A grid on the face whose outward normal is `normal`, seen from outside with `right` and `up`.
void addFace(MeshData& mesh, Vec3 centre, Vec3 right, Vec3 up, Vec3 normal, int cells) {
    // Indices are offset by the vertices already present, so several faces can share one mesh.
    // `cells` must be at least 1, because u and v are divided by it.
    int base = static_cast<int>(mesh.vertices.size());
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(cells);
            float v = static_cast<float>(j) / static_cast<float>(cells);
            // `right` and `up` are whole edges, not unit directions: their lengths set the size of
            // the face, and u = 0 lies half an edge to the left of the centre.
            mesh.vertices.push_back({centre + right * (u - 0.5f) + up * (v - 0.5f), normal, {u, v}});
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            int a = base + j * (cells + 1) + i;
            int b = a + 1, c = a + cells + 1, d = c + 1;
            // With 2 cells and base 0, the first cell has a = 0, b = 1, c = 3, d = 4 and gives
            // triangles 0-1-4 and 0-4-3.
            mesh.indices.insert(mesh.indices.end(), {a, b, d, a, d, c});
        }
    }
}

MeshData disc() {
    MeshData mesh;
    const Vec3 normal{0, 0, -1};
    mesh.vertices.push_back({{0, 0, 0}, normal, {0.5f, 0.5f}});
    for (int i = 0; i <= kDiscSegments; ++i) {
        float angle = 2 * kPi * static_cast<float>(i) / kDiscSegments;
        float x = 0.5f * std::cos(angle), y = 0.5f * std::sin(angle);
        mesh.vertices.push_back({{x, y, 0}, normal, {x + 0.5f, y + 0.5f}});
        if (i > 0) {
            // Rim vertex i is stored at index i + 1 because the centre takes index 0, so this
            // joins the centre, the previous rim vertex and the current one. The last rim vertex
            // repeats the first position and closes the circle.
            mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
        }
    }
    return mesh;
}

MeshData box() {
    MeshData mesh;
    mesh.lit = true;
    const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : axes) {
        Vec3 up = n.y != 0 ? Vec3{0, 0, n.y} : Vec3{0, 1, 0};
        // For the face towards the viewer, n = (0, 0, -1) and up = (0, 1, 0), which gives right =
        // (1, 0, 0), the same layout as rectangle().
        Vec3 right = Vec3::cross(up, -n); // left-handed: right = up x viewing direction
        addFace(mesh, n * 0.5f, right, up, n, 2);
    }
    return mesh;
}

MeshData sphere() {
    MeshData mesh;
    mesh.lit = true;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        float v = static_cast<float>(ring) / kSphereRings;
        float polar = kPi * v; // from the bottom pole up
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing the
        // vertices would squeeze the whole picture backwards into the last segment.
        for (int seg = 0; seg <= kSphereSegments; ++seg) {
            float u = static_cast<float>(seg) / kSphereSegments;
            float azimuth = 2 * kPi * u;
            Vec3 n{std::sin(polar) * std::sin(azimuth), -std::cos(polar),
                   -std::sin(polar) * std::cos(azimuth)};
            mesh.vertices.push_back({n * 0.5f, n, {u, v}});
        }
    }
    const int stride = kSphereSegments + 1;
    for (int ring = 0; ring < kSphereRings; ++ring) {
        for (int seg = 0; seg < kSphereSegments; ++seg) {
            int a = ring * stride + seg, b = a + 1, c = a + stride, d = c + 1;
            // At the bottom pole a and b coincide, and at the top pole c and d do, so one triangle
            // of each pole cell would have no area and is left out.
            if (ring > 0) {
                mesh.indices.insert(mesh.indices.end(), {a, b, d});
            }
            if (ring < kSphereRings - 1) {
                mesh.indices.insert(mesh.indices.end(), {a, d, c});
            }
        }
    }
    return mesh;
}

} // namespace

MeshData MeshLibrary::rectangle(Vec2 min, Vec2 max, int cells) {
    MeshData mesh;
    Vec2 size = max - min;
    addFace(mesh, {min.x + size.x * 0.5f, min.y + size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0},
            {0, 0, -1}, cells);
    return mesh;
}

std::pair<Vec3, Vec3> MeshLibrary::bounds(const MeshData& mesh) {
    if (mesh.vertices.empty()) {
        return {};
    }
    Vec3 low = mesh.vertices.front().position, high = low;
    for (const auto& vertex : mesh.vertices) {
        const Vec3& p = vertex.position;
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {low, high};
}

const MeshData& MeshLibrary::get(Mesh mesh) {
    // Function-local statics are initialised once even with several threads calling, and the
    // returned references stay valid until the program ends.
    static const MeshData quad = rectangle({-0.5f, -0.5f}, {0.5f, 0.5f}, kQuadCells);
    static const MeshData round = disc();
    static const MeshData cube = box();
    static const MeshData ball = sphere();
    switch (mesh) {
    case Mesh::Quad: return quad;
    case Mesh::Disc: return round;
    case Mesh::Box: return cube;
    case Mesh::Sphere: return ball;
    }
    return quad;
}

} // namespace eng
