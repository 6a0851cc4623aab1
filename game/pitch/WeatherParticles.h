#pragma once

#include "engine/core/Math.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>
#include <vector>

// How one kind of weather moves and looks. Positions and velocities are in world units over the
// pitch; particles that leave the volume come back in on the opposite side.
struct ParticleLook {
    int count = 100;
    eng::Vec3 volumeMin{}, volumeMax{};
    eng::Vec3 velocity{};
    float sway = 0;          // side-to-side drift, world units
    float swayFrequency = 1; // per second
    float sizeMin = 0.1f, sizeMax = 0.2f;
    float stretch = 1;    // length over width, along the motion on screen (rain)
    float spin = 0;       // degrees per second at most (leaves)
    int textureCells = 1; // the picture holds this many looks side by side; each particle picks one
};

// A swarm of weather particles drawn as one mesh of camera-facing quads, rebuilt every frame.
class WeatherParticles : public eng::Behaviour {
  public:
    ParticleLook look;
    std::uint32_t seed = 1;

    void start() override;
    void update() override;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    eng::Vec3 particlePosition(int index) const { return particles_[static_cast<size_t>(index)].position; }

  private:
    struct Particle {
        eng::Vec3 position;
        float size, phase, angle, spin;
        int cell;
    };
    float next(); // 0..1 from the swarm's own generator, so the match's random draws stay untouched
    void rebuildMesh();

    std::vector<Particle> particles_;
    std::shared_ptr<eng::MeshData> mesh_;
    std::uint32_t state_ = 1;
};
