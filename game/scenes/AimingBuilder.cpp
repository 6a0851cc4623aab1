#include "game/scenes/AimingBuilder.h"

#include "engine/core/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/mouseFollow.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

namespace scenes {
namespace {

// Colour of a point of the quad, x and y in its local square -0.5..0.5.
using Paint = std::function<Vec4(float x, float y)>;

// A picture of the quad's square, every pixel the average of 4 x 4 samples so the edges stay smooth.
eng::Image paintPicture(int width, int height, const Paint& paint) {
    constexpr int kSamples = 4;
    eng::Image image(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            Vec4 sum{};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x =
                        (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / width - 0.5f;
                    float y =
                        0.5f - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / height;
                    Vec4 c = paint(x, y);
                    sum = {sum.x + c.x * c.w, sum.y + c.y * c.w, sum.z + c.z * c.w, sum.w + c.w};
                }
            }
            std::uint8_t* out = image.pixel(px, py);
            float alpha = sum.w / (kSamples * kSamples);
            float weight = sum.w > 0 ? 1 / sum.w : 0;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(sum.x * weight);
            out[1] = byte(sum.y * weight);
            out[2] = byte(sum.z * weight);
            out[3] = byte(alpha);
        }
    }
    return image;
}

// Painted when first drawn: headless runs never need the pixels.
std::shared_ptr<eng::Texture> picture(const char* name, int width, int height, Paint paint) {
    return std::make_shared<eng::Texture>(
        [width, height, paint = std::move(paint)] { return paintPicture(width, height, paint); }, name);
}

Vec4 mix(Vec4 a, Vec4 b, float t) {
    t = eng::clamp01(t);
    return {eng::lerp(a.x, b.x, t), eng::lerp(a.y, b.y, t), eng::lerp(a.z, b.z, t), eng::lerp(a.w, b.w, t)};
}

constexpr Vec4 kClear{0, 0, 0, 0};

// The power wedge: from the unit's centre towards the finger (local +x), widening and warming with the pull.
Vec4 wedge(float x, float y) {
    constexpr float reach = 0.34f;
    float halfWidth = 0.01f + 0.3f * x;
    if (x < 0 || x > reach || std::abs(y) > halfWidth) {
        return kClear;
    }
    float t = x / reach;
    Vec4 body = mix(eng::Vec4{1.0f, 0.93f, 0.55f, 0.18f}, eng::Vec4{1.0f, 0.42f, 0.16f, 0.62f}, t);
    bool rim = halfWidth - std::abs(y) < 0.008f || reach - x < 0.01f;
    return rim ? eng::Vec4{1, 0.97f, 0.85f, 0.8f} : body;
}

// The ring around the unit that grows with the pull.
Vec4 ring(float x, float y) {
    constexpr float radius = 0.18f, rim = 0.012f;
    float r = std::sqrt(x * x + y * y);
    if (std::abs(r - radius) < rim) {
        return {1, 1, 1, 0.75f};
    }
    return r < radius ? eng::Vec4{0.85f, 0.95f, 1, 0.14f} : kClear;
}

// The aim arrow along local +x: a shaft that brightens towards a pointed head. The picture is 4 : 1.
Vec4 arrow(float x, float y) {
    constexpr float headStart = 0.18f, shaftHalf = 0.13f;
    float t = x + 0.5f;
    Vec4 colour = mix(eng::Vec4{1, 1, 1, 0.25f}, eng::Vec4{1, 1, 1, 0.9f}, t);
    if (x < headStart) {
        return std::abs(y) <= shaftHalf ? colour : kClear;
    }
    float headHalf = 0.5f * (0.5f - x) / (0.5f - headStart);
    return std::abs(y) <= headHalf ? colour : kClear;
}

GameObject* texturedQuad(const std::string& name, const std::string& tag,
                         std::shared_ptr<eng::Texture> texture, GameObject* parent = nullptr) {
    auto* created = scenekit::quad(name, {0, 0, pitch::unitDepth}, {1, 1, 1}, {1, 1, 1, 1}, parent);
    created->setTag(tag);
    auto* renderer = created->getComponent<eng::MeshRenderer>();
    renderer->material.texture = std::move(texture);
    renderer->enabled = false; // shown only while a drag is long enough
    return created;
}

} // namespace

void buildAimingGraphics() {
    auto* arrowPlane = texturedQuad("HelperArrow", "helperArrow", picture("helper-arrow", 256, 256, wedge));
    // the aim arrow starts at the unit's centre, where the wedge's origin lies
    scenekit::object("AimPivot", "aimPivot", {0, 0, 0}, arrowPlane);
    texturedQuad("ShootCircle", "shootCircle", picture("shoot-circle", 256, 256, ring));

    auto* aimArrow = scenekit::object("AimArrow", "aimArrow", {0, 0, pitch::unitDepth});
    auto* body = texturedQuad("AimArrowBody", "aimArrowBody", picture("aim-arrow", 256, 64, arrow), aimArrow);
    // The arrow's scale is mirrored in all three axes: turned over, the body faces the camera and
    // points away from the finger; z = 2 lifts it 0.02 above the wedge.
    body->transform().setLocalPosition({1.0f, 0, 2});
    body->transform().setLocalEulerAngles({180, 0, 0});
    body->transform().setLocalScale({1.2f, 0.3f, 1});

    auto* begin = scenekit::object("MouseHelperBegin", "mouseHelperBegin", {0, 0, pitch::unitDepth});
    auto* follow = begin->addComponent<mouseFollow>();
    follow->cam = eng::Camera::main();
    follow->zOffset = -0.5f;
    scenekit::object("MouseHelperEnd", "mouseHelperEnd", {0, 0, pitch::unitDepth});
}

} // namespace scenes
