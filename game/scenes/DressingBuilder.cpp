/*
 * Builds the extras of a match scene: the sun with its shadow switch, the shadows that follow it,
 * and the finger that demonstrates a flick. Its pictures are painted from distance functions
 * through picture() and kept in function statics, so later calls share one texture. followSun
 * finds the sun by its object name and leaves the shadow as it is when there is none, so buildSun
 * has to run before it.
 */
#include "game/scenes/DressingBuilder.h"

#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/FingerTutorial.h"
#include "game/pitch/SunShadowController.h"
#include "game/pitch/UnitShadow.h"
#include "game/scenes/IconArt.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

// Joins a coverage and a colour function into one painter. Coverage may leave 0 to 1, as it is
// clamped here; callers use this by multiplying a distance by a large factor to get a crisp edge.
std::shared_ptr<eng::Texture> picture(const char* name, int size, std::function<float(float, float)> coverage,
                                      std::function<Vec3(float, float)> colour) {
    return iconart::paint(name, size, size,
                          [coverage = std::move(coverage), colour = std::move(colour)](float u, float v) {
                              return iconart::Sample{colour(u, v), std::clamp(coverage(u, v), 0.0f, 1.0f)};
                          });
}

// Signed distance to a thick line from a to b: negative inside, 0 on the edge. t is the nearest
// point along the line, clamped to its ends, which makes them round. The ends must differ, or the
// division is by zero. For the index finger, a point 0.185 beside its axis gives 0.185 - 0.085 =
// 0.1.
float capsule(float u, float v, float ax, float ay, float bx, float by, float radius) {
    float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - radius;
}

// A pointing hand seen from above: the index finger up, the other fingers curled into the palm.
float handDistance(float u, float v) {
    float finger = capsule(u, v, 0.42f, 0.12f, 0.42f, 0.55f, 0.085f);
    float palm = capsule(u, v, 0.5f, 0.68f, 0.58f, 0.78f, 0.2f);
    float thumb = capsule(u, v, 0.3f, 0.62f, 0.2f, 0.5f, 0.07f);
    return std::min({finger, palm, thumb});
}

std::shared_ptr<eng::Texture> handPicture() {
    // Coverage reaches 0 at a distance of 0.02 outside the hand, and the dark colour begins 0.02
    // inside it, so the outline is about 0.04 wide and straddles the edge.
    static auto made = picture(
        "hand", 96, [](float u, float v) { return (0.02f - handDistance(u, v)) * 120; },
        [](float u, float v) {
            // a dark outline round a light glove
            return handDistance(u, v) > -0.02f ? Vec3{0.12f, 0.12f, 0.16f} : Vec3{0.98f, 0.96f, 0.92f};
        });
    return made;
}

std::shared_ptr<eng::Texture> dotsPicture() {
    static auto made = picture(
        "dots", 32, [](float u, float v) { return (0.3f - std::hypot(u - 0.5f, v - 0.5f)) * 40; },
        [](float, float) {
            return Vec3{1, 1, 1};
        });
    return made;
}

std::shared_ptr<eng::Texture> softShadowPicture() {
    static auto made = picture(
        "soft-shadow", 64,
        [](float u, float v) {
            float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            // r is 0 in the middle and 1 at the middle of a side. The shadow is full up to 0.6 and
            // gone at 1; at r = 0.8 its alpha is 0.5.
            return 1 - std::clamp((r - 0.6f) / 0.4f, 0.0f, 1.0f);
        },
        [](float, float) {
            return Vec3{0, 0, 0};
        });
    return made;
}

} // namespace

void buildSun() {
    auto* sun = scenekit::object("Sun", "Untagged", {0, 0, -30});
    // low in the upper left: shadows fall a little down and to the right
    sun->transform().setEulerAngles({10, 7, 0});
    sun->addComponent<eng::Light>()->shadows = eng::LightShadows::Soft;
    sun->addComponent<SunShadowController>();

    auto* button = scenekit::button("SunShadowBtn", {14.8f, pitch::touchTop + 1.05f, pitch::hudDepth},
                                    {1.3f, 1.1f, 1}, rgb(38, 120, 200), "");
    // Divided by the button's size to cancel its stretch, so the disc stays round at 0.45 units.
    scenekit::disc("SunShadowBtn-Sun", {0, 0, -0.01f}, 0.45f, rgb(255, 214, 80), button)
        ->transform()
        .setLocalScale({0.45f / 1.3f, 0.45f / 1.1f, 1});
    scenekit::disc("SunShadowBtn-Glow", {0, 0, -0.005f}, 0.7f, rgb(255, 214, 80, 0.35f), button)
        ->transform()
        .setLocalScale({0.7f / 1.3f, 0.7f / 1.1f, 1});
}

// The shadow must already have its mesh renderer, its final material and its place on the pitch,
// as all three are read here.
void followSun(eng::GameObject* shadow, eng::GameObject* caster, float height) {
    auto* sunObject = eng::GameObject::find("Sun");
    auto* sun = sunObject ? sunObject->getComponent<eng::Light>() : nullptr;
    if (!sun) {
        return;
    }
    auto* follower = shadow->addComponent<UnitShadow>();
    follower->sun = sun;
    follower->caster = caster;
    follower->height = height;
    follower->pitchDepth = shadow->transform().position().z;
    auto* renderer = shadow->getComponent<eng::MeshRenderer>();
    follower->hard = renderer->material;
    follower->soft = renderer->material;
    // Soft differs from hard in its texture and in a stronger alpha, which makes up for the faded
    // rim: 0.5 becomes 0.7, and values above about 0.71 stop at 1.
    follower->soft.texture = softShadowPicture();
    follower->soft.colour.w = std::min(1.0f, renderer->material.colour.w * 1.4f);
}

void buildFingerTutorial() {
    auto* group = scenekit::object("FingerTutorial", "Untagged", {-3.5f, -4.5f, -100});
    // starts over unit 4 of the first formation, so the stroke reads as "drag back from a unit"
    const Vec3 start{-1, 2.25f, 0};
    auto* dotline = scenekit::object("Dotline", "Untagged", start + Vec3{0, 0, 0.05f}, group);
    // The strip reaches from the pivot 7 units to the left, so turning or scaling the dotline
    // keeps its near end on the unit.
    auto* dots =
        scenekit::quad("Dotline-Dots", {-3.5f, 0, 0}, {7, 0.22f, 1}, rgb(255, 255, 255, 0.85f), dotline);
    auto& dotsMaterial = dots->getComponent<eng::MeshRenderer>()->material;
    dotsMaterial.texture = dotsPicture();
    // Repeats the single dot 24 times over 7 units, one about every 0.29.
    dotsMaterial.textureScale = {24, 1};
    // The fingertip's centre is at (0.42, 0.12) in the picture, 0.13 left of and 0.61 above the
    // middle of the quad; the offset brings it almost exactly onto start.
    auto* finger =
        scenekit::quad("Finger", start + Vec3{0.2f, -0.6f, 0}, {1.6f, 1.6f, 1}, rgb(255, 255, 255), group);
    finger->getComponent<eng::MeshRenderer>()->material.texture = handPicture();
    finger->addComponent<FingerTutorial>()->dotline = dotline;
}

} // namespace scenes
