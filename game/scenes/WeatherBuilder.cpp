/*
 * Sets up a match scene's weather as a manager holding four factories, each of which makes one
 * particle object when called. The picture functions compute small textures whose shape lies in
 * the alpha channel; effect() binds a picture, a tint and a ParticleLook into a factory, and
 * buildWeather() lists the results. Each picture is kept in a function static, so scenes built
 * later share the same texture.
 */
#include "game/scenes/WeatherBuilder.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/WeatherEffectManager.h"
#include "game/pitch/WeatherParticles.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

using eng::Vec3;

namespace scenes {
namespace {

// Between the pitch and the match's panels (z = -3), over all of the view a wide screen shows.
constexpr Vec3 kVolumeMin{-23, -13.5f, -2.8f};
constexpr Vec3 kVolumeMax{23, 13.5f, -0.2f};

// Opacity of a round spot: r is 0 at the centre and 1 at the middle of each edge, and the corners
// clamp to 0. Hardness sets where the fade begins: at 2.5 the spot is solid out to r = 0.6, at 1
// only the very centre is.
float softDisc(float u, float v, float hardness) {
    float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
    return std::clamp((1 - r) * hardness, 0.0f, 1.0f);
}

std::shared_ptr<eng::Texture> flakePicture() {
    static auto made = iconart::paint("snow", 32, 32, [](float u, float v) {
        return iconart::Sample{{1, 1, 1}, softDisc(u, v, 2.5f)};
    });
    return made;
}

std::shared_ptr<eng::Texture> streakPicture() {
    static auto made = iconart::paint("rain", 8, 32, [](float u, float v) {
        float across = 1 - std::abs(u - 0.5f) * 2;
        // Fades to both sides and both ends, and is heavier towards v = 1: on the centre line
        // alpha is about 0.39 at v = 0.25 but 0.60 at v = 0.75.
        return iconart::Sample{{1, 1, 1}, across * std::sin(v * eng::kPi) * (0.4f + 0.6f * v)};
    });
    return made;
}

std::shared_ptr<eng::Texture> mistPicture() {
    static auto made = iconart::paint("fog", 64, 64, [](float u, float v) {
        float a = softDisc(u, v, 1);
        // Squaring thins the outer part, 0.5 becoming 0.25, so overlapping puffs show no edge.
        return iconart::Sample{{1, 1, 1}, a * a};
    });
    return made;
}

// Four leaves side by side: orange, red, yellow and brown, each a pointed oval with a darker rib.
std::shared_ptr<eng::Texture> leafPicture() {
    static auto made = iconart::paint("leaves", 128, 32, [](float u, float v) {
        const Vec3 colours[] = {
            {0.92f, 0.48f, 0.12f}, {0.78f, 0.16f, 0.1f}, {0.95f, 0.76f, 0.16f}, {0.52f, 0.32f, 0.16f}};
        // Splits the picture into four cells, each with its own x from -1 to 1: u = 0.6 gives 2.4,
        // so cell 2 at x = -0.2. The cell count must agree with the colours above and with
        // textureCells in kLeaves.
        float x = std::fmod(u * 4, 1.0f) * 2 - 1, y = v * 2 - 1;
        float half = 0.42f * (1 - y * y); // widest in the middle, pointed at both ends
        float alpha = std::abs(y) < 0.95f ? std::clamp((half - std::abs(x)) * 12, 0.0f, 1.0f) : 0.0f;
        return iconart::Sample{colours[std::clamp(static_cast<int>(u * 4), 0, 3)], alpha};
    });
    return made;
}

// The volume is set before the lambda copies the look, so every object the factory makes gets it,
// along with the same seed and shared picture. Only the pointer of name is copied, so it must
// outlive the factory, as a string literal does.
eng::Prefabs::Factory effect(const char* name, ParticleLook look, std::shared_ptr<eng::Texture> picture,
                             eng::Vec4 tint, std::uint32_t seed) {
    look.volumeMin = kVolumeMin;
    look.volumeMax = kVolumeMax;
    return [=] {
        auto* created = eng::GameObject::create(name);
        auto* renderer = created->addComponent<eng::MeshRenderer>();
        renderer->material.texture = picture;
        renderer->material.colour = tint;
        auto* particles = created->addComponent<WeatherParticles>();
        particles->look = look;
        particles->seed = seed;
        return created;
    };
}

// Volumes are filled in by effect(); the rest is each weather's own.
constexpr ParticleLook kSnow{.count = 260,
                             .velocity = {0.4f, -1.8f, 0.5f},
                             .sway = 0.7f,
                             .swayFrequency = 0.35f,
                             .sizeMin = 0.12f,
                             .sizeMax = 0.32f};
constexpr ParticleLook kRain{
    .count = 380, .velocity = {-3, -17, 3}, .sizeMin = 0.05f, .sizeMax = 0.08f, .stretch = 14};
constexpr ParticleLook kFog{.count = 16,
                            .velocity = {0.8f, 0.12f, 0},
                            .sway = 0.3f,
                            .swayFrequency = 0.05f,
                            .sizeMin = 9,
                            .sizeMax = 15};
constexpr ParticleLook kLeaves{.count = 45,
                               .velocity = {2.2f, -1.2f, 0.3f},
                               .sway = 1.4f,
                               .swayFrequency = 0.5f,
                               .sizeMin = 0.3f,
                               .sizeMax = 0.5f,
                               .spin = 160,
                               .textureCells = 4};

} // namespace

// An effect's place in the list is its id, snow 0 to leaves 3, so inserting or reordering entries
// changes what an id selects.
void buildWeather() {
    auto* manager = scenekit::object("WeatherEffectManager", "Untagged", {0, 0, 0});
    auto* weather = manager->addComponent<WeatherEffectManager>();
    // by effect id: the manager places each where its id says
    weather->availableEffects = {
        effect("Snow", kSnow, flakePicture(), {1, 1, 1, 0.9f}, 11),
        effect("Rain", kRain, streakPicture(), {0.8f, 0.87f, 0.96f, 0.7f}, 23),
        effect("Fog", kFog, mistPicture(), {0.9f, 0.92f, 0.95f, 0.3f}, 37),
        effect("Leaves", kLeaves, leafPicture(), {1, 1, 1, 1}, 41),
    };
}

} // namespace scenes
