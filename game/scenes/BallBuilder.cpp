#include "game/scenes/BallBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Image.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/match/BallManager.h"
#include "game/match/BallTrail.h"
#include "game/scenes/DressingBuilder.h"
#include "game/scenes/SceneKit.h"

#include <cmath>
#include <vector>

using eng::Vec3;

namespace scenes {
namespace {

constexpr float kDiameter = ballDiameter;
constexpr int kPatternSize = 128;
constexpr int kSamples = 3; // per pixel and axis, for smooth patch edges

// The faces of the classic ball (a truncated icosahedron): 12 black pentagons around the corners
// of an icosahedron and 20 white hexagons around its faces, each face a plane at its own distance.
struct Face {
    Vec3 normal;
    float distance;
    bool pentagon;
};

std::vector<Face> ballFaces() {
    const float g = (1 + std::sqrt(5.0f)) / 2;
    std::vector<Vec3> corners;
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-g, g}) {
            corners.push_back(Vec3{0, a, b}.normalized());
            corners.push_back(Vec3{a, b, 0}.normalized());
            corners.push_back(Vec3{b, 0, a}.normalized());
        }
    }
    // Turned so that one pentagon faces the camera (-z) squarely.
    const Vec3 front = Vec3{0, 1, g}.normalized();
    const Vec3 axis = Vec3::cross(front, {0, 0, -1}).normalized();
    const float angle = std::acos(Vec3::dot(front, {0, 0, -1})) * eng::kRad2Deg;
    const eng::Quat turn = eng::Quat::angleAxis(angle, axis);
    for (Vec3& c : corners) {
        c = turn * c;
    }
    const float edge = 2 / std::sqrt(1 + g * g); // of the icosahedron, corners on the unit sphere
    auto neighbours = [&](Vec3 a, Vec3 b) { return std::abs(Vec3::distance(a, b) - edge) < 1e-3f; };

    std::vector<Face> faces;
    // The truncation cuts every edge at a third: a corner's pentagon passes through those points.
    for (size_t i = 0; i < corners.size(); ++i) {
        for (size_t j = 0; j < corners.size(); ++j) {
            if (neighbours(corners[i], corners[j])) {
                Vec3 cut = corners[i] + (corners[j] - corners[i]) / 3;
                faces.push_back({corners[i], Vec3::dot(cut, corners[i]), true});
                break;
            }
        }
    }
    for (size_t i = 0; i < corners.size(); ++i) {
        for (size_t j = i + 1; j < corners.size(); ++j) {
            for (size_t k = j + 1; k < corners.size(); ++k) {
                if (neighbours(corners[i], corners[j]) && neighbours(corners[j], corners[k]) &&
                    neighbours(corners[i], corners[k])) {
                    Vec3 normal = (corners[i] + corners[j] + corners[k]).normalized();
                    Vec3 cut = corners[i] + (corners[j] - corners[i]) / 3;
                    faces.push_back({normal, Vec3::dot(cut, normal), false});
                }
            }
        }
    }
    return faces;
}

// Grey level of one point of the ball seen from the front (x, y in -1..1): the face a ray from the
// centre leaves through, a dark seam where two faces meet, darker towards the rim.
float shade(const std::vector<Face>& faces, float x, float y) {
    const Vec3 p{x, y, -std::sqrt(std::max(0.0f, 1 - x * x - y * y))};
    float best = 0, second = 0;
    bool pentagon = false;
    for (const Face& f : faces) {
        // the larger, the sooner the ray reaches the face's plane
        float reach = Vec3::dot(p, f.normal) / f.distance;
        if (reach > best) {
            second = best;
            best = reach;
            pentagon = f.pentagon;
        } else if (reach > second) {
            second = reach;
        }
    }
    const bool seam = best - second < 0.012f;
    float grey = pentagon ? 0.13f : (seam ? 0.55f : 0.97f);
    const float facing = -p.z; // 1 in the middle, 0 at the rim
    return grey * (0.62f + 0.38f * std::sqrt(facing));
}

eng::Image ballPattern() {
    static const std::vector<Face> faces = ballFaces();
    eng::Image image(kPatternSize, kPatternSize);
    for (int py = 0; py < kPatternSize; ++py) {
        for (int px = 0; px < kPatternSize; ++px) {
            float grey = 0;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = 2 * (px + (sx + 0.5f) / kSamples) / kPatternSize - 1;
                    float y = 1 - 2 * (py + (sy + 0.5f) / kSamples) / kPatternSize;
                    if (x * x + y * y <= 1) {
                        grey += shade(faces, x, y);
                        ++inside;
                    }
                }
            }
            std::uint8_t* out = image.pixel(px, py);
            const float level = inside ? grey / static_cast<float>(inside) : 0;
            out[0] = out[1] = out[2] = static_cast<std::uint8_t>(std::lround(level * 255));
            out[3] = static_cast<std::uint8_t>(
                std::lround(255.0f * static_cast<float>(inside) / (kSamples * kSamples)));
        }
    }
    return image;
}

std::shared_ptr<eng::Texture> ballTexture() {
    // Every match scene shares the one picture.
    static const auto texture = std::make_shared<eng::Texture>([] { return ballPattern(); }, "BallPattern");
    return texture;
}

} // namespace

eng::GameObject* buildBall() {
    auto* ball = scenekit::object("Ball", "ball", {0, -0.81f, -0.7f});
    auto* body = ball->addComponent<eng::Rigidbody>();
    body->mass = 0.5f;
    body->drag = 0.6f;
    body->angularDrag = 2;
    auto* collider = ball->addComponent<eng::SphereCollider>();
    collider->radius = kDiameter / 2;
    collider->material = eng::PhysicMaterial{0.3f, 0.8f};

    // A soft dark rim so the white ball stands out on the chalk lines.
    auto* shadow =
        scenekit::disc("BallShadow", {0, 0, 0.01f}, kDiameter * 1.12f, scenekit::rgb(0, 0, 0, 0.35f), ball);
    followSun(shadow, ball, 0.3f);
    auto* model = scenekit::disc("BallModel", {0, 0, 0}, kDiameter, scenekit::rgb(255, 255, 255), ball);
    model->getComponent<eng::MeshRenderer>()->material.texture = ballTexture();

    ball->addComponent<eng::AudioSource>();
    auto* manager = ball->addComponent<BallManager>();
    manager->ballHitPost = eng::AudioClip::load("post_hit");
    manager->model = &model->transform();
    ball->addComponent<BallTrail>();
    return ball;
}

} // namespace scenes
