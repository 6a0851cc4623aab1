/*
 * Fills a box with particles and draws them all as one mesh of camera-facing quads. start scatters
 * them from the seed and hands the mesh to the renderer; update then moves, wraps and turns them,
 * and rebuildMesh writes every quad again. Positions and the box are in world space and are
 * converted to the object's frame only when the mesh is built, so moving the object does not carry
 * the particles along.
 */
#include "game/pitch/WeatherParticles.h"

#include "engine/render/Affine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>
#include <utility>

namespace {

// Brings a value back into low (included) to high (excluded), keeping how far it overshot: in
// 0..10, -1 becomes 9 and 10.5 becomes 0.5. A box without depth on an axis gives low.
float wrap(float value, float low, float high) {
    if (value >= low && value < high) {
        return value; // where nearly every particle is every frame
    }
    float span = high - low;
    if (span <= 0) {
        return low;
    }
    float shifted = std::fmod(value - low, span);
    return (shifted < 0 ? shifted + span : shifted) + low;
}

} // namespace

float WeatherParticles::next() {
    // xorshift32: small, fast and the same on every platform
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void WeatherParticles::start() {
    // Xorshift never leaves a state of 0, so every draw would be 0. The order of the draws below
    // is part of the look: adding or moving one changes the field a seed gives.
    state_ = seed == 0 ? 1 : seed;
    particles_.clear();
    const eng::Vec3 span = look.volumeMax - look.volumeMin;
    for (int i = 0; i < look.count; ++i) {
        Particle p{};
        p.position = look.volumeMin + eng::Vec3{span.x * next(), span.y * next(), span.z * next()};
        p.size = look.sizeMin + (look.sizeMax - look.sizeMin) * next();
        p.phase = next() * 2 * eng::kPi;
        p.angle = next() * 360;
        p.spin = (next() * 2 - 1) * look.spin;
        // next() can return exactly 1, which would give a cell one past the last; the remainder
        // folds it back to 0.
        p.cell =
            static_cast<int>(next() * static_cast<float>(look.textureCells)) % std::max(look.textureCells, 1);
        particles_.push_back(p);
    }
    mesh_ = std::make_shared<eng::MeshData>();
    if (auto* renderer = gameObject().getComponent<eng::MeshRenderer>()) {
        renderer->customMesh = mesh_;
    }
    rebuildMesh();
}

void WeatherParticles::update() {
    float dt = eng::Time::deltaTime();
    auto t = static_cast<float>(eng::Time::time());
    for (auto& p : particles_) {
        // Sway is a sideways speed, not a distance: at sway 1 and frequency 0.5 a particle swings
        // about 0.32 units to either side.
        float drift = look.sway * std::cos(t * look.swayFrequency * 2 * eng::kPi + p.phase);
        p.position += (look.velocity + eng::Vec3{drift, 0, 0}) * dt;
        p.position = {wrap(p.position.x, look.volumeMin.x, look.volumeMax.x),
                      wrap(p.position.y, look.volumeMin.y, look.volumeMax.y),
                      wrap(p.position.z, look.volumeMin.z, look.volumeMax.z)};
        p.angle += p.spin * dt;
    }
    rebuildMesh();
}

void WeatherParticles::rebuildMesh() {
    if (!mesh_) {
        return;
    }
    mesh_->vertices.clear();
    mesh_->indices.clear();
    const eng::Transform& frame = transform();
    // one world-to-local map for every corner, instead of walking the parents four times a particle
    const eng::Affine toFrame =
        eng::Affine::sample([&](eng::Vec3 world) { return frame.inverseTransformPoint(world); });
    const eng::Vec3 normal = frame.rotation().inverse() * eng::Vec3{0, 0, -1}; // facing the match camera
    // Streaks point along the motion as the camera sees it; other particles turn with their spin.
    eng::Vec2 motion{look.velocity.x, look.velocity.y};
    // A quad's long side points along +y at angle 0, hence the -90. Falling straight down, (0, -5)
    // gives -90 - 90 = -180, which turns +y to -y.
    float motionAngle = motion.length() > 0 ? std::atan2(motion.y, motion.x) * eng::kRad2Deg - 90 : 0;
    const float cellWidth = 1.0f / static_cast<float>(std::max(look.textureCells, 1));
    // streaks all point the same way: their turn is worked out once
    const auto turnOf = [](float degrees) {
        const float angle = degrees * eng::kDeg2Rad;
        return std::pair{eng::Vec3{std::cos(angle), std::sin(angle), 0},
                         eng::Vec3{-std::sin(angle), std::cos(angle), 0}};
    };
    const auto streakTurn = turnOf(motionAngle);
    for (const auto& p : particles_) {
        const auto [across, along] = look.stretch > 1 ? streakTurn : turnOf(p.angle);
        eng::Vec3 halfX = across * (p.size / 2), halfY = along * (p.size * look.stretch / 2);
        int base = static_cast<int>(mesh_->vertices.size());
        // The inset of 0.01 on both sides keeps neighbouring cells from bleeding in: with 4 cells,
        // cell 1 spans 0.26 to 0.49.
        float u0 = static_cast<float>(p.cell) * cellWidth + 0.01f, u1 = u0 + cellWidth - 0.02f;
        const eng::Vec3 corners[] = {p.position - halfX - halfY, p.position + halfX - halfY,
                                     p.position + halfX + halfY, p.position - halfX + halfY};
        const eng::Vec2 uvs[] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
        for (int k = 0; k < 4; ++k) {
            mesh_->vertices.push_back({toFrame.apply(corners[k]), normal, uvs[k]});
        }
        mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    ++mesh_->revision; // the renderer projects it afresh
}
