#include "game/scenes/PitchBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/StadiumBuilder.h"

#include <cmath>
#include <memory>

using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

constexpr float kSurfaceDepth = 0.05f; // just behind the units and the ball
constexpr float kMarkingDepth = 0.0f;
constexpr float kLine = 0.12f; // width of the painted lines
constexpr float kBorderThickness = 0.6f;
// The boards stand a little beyond the lines where the ball is pushed back, so that push works as
// a cushion and a ball never rests pinned against a board.
constexpr float kCushion = 0.9f;
constexpr float kGoalDepth = 1.8f; // how far the net reaches behind the goal line
constexpr float kPostRadius = 0.22f;
constexpr eng::Vec4 kChalk = rgb(240, 245, 240, 0.85f);

// A chalk ring drawn as one band of triangles, so the grass of every stadium shows through it.
void ring(const char* name, Vec3 centre, float radius, float width) {
    constexpr int kSegments = 96;
    auto mesh = std::make_shared<eng::MeshData>();
    for (int i = 0; i <= kSegments; ++i) {
        float angle = 2 * eng::kPi * static_cast<float>(i) / kSegments;
        Vec3 direction{std::cos(angle), std::sin(angle), 0};
        mesh->vertices.push_back({direction * (radius - width / 2), {0, 0, -1}, {0, 0}});
        mesh->vertices.push_back({direction * (radius + width / 2), {0, 0, -1}, {0, 0}});
        if (i > 0) {
            int a = 2 * i - 2, b = a + 1, c = a + 2, d = a + 3;
            mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        }
    }
    auto* created = scenekit::object(name, "Untagged", centre);
    auto* renderer = created->addComponent<eng::MeshRenderer>();
    renderer->customMesh = std::move(mesh);
    renderer->material.colour = kChalk;
}

void line(Vec3 from, Vec3 to) {
    Vec3 mid = (from + to) * 0.5f;
    Vec3 extent = to - from;
    float sx = std::max(std::abs(extent.x), kLine), sy = std::max(std::abs(extent.y), kLine);
    scenekit::quad("PitchLine", {mid.x, mid.y, kMarkingDepth}, {sx, sy, 1}, kChalk);
}

void box(float goalX, float depth, float halfHeight) {
    float inner = goalX - std::copysign(depth, goalX);
    float top = pitch::centreY + halfHeight, bottom = pitch::centreY - halfHeight;
    line({goalX, top, 0}, {inner, top, 0});
    line({goalX, bottom, 0}, {inner, bottom, 0});
    line({inner, bottom, 0}, {inner, top, 0});
}

void markings() {
    const float top = pitch::touchTop, bottom = pitch::touchBottom;
    line({-pitch::halfLength, top, 0}, {pitch::halfLength, top, 0});
    line({-pitch::halfLength, bottom, 0}, {pitch::halfLength, bottom, 0});
    line({-pitch::halfLength, bottom, 0}, {-pitch::halfLength, top, 0});
    line({pitch::halfLength, bottom, 0}, {pitch::halfLength, top, 0});
    line({0, bottom, 0}, {0, top, 0});
    ring("CentreCircle", {0, pitch::centreY, kMarkingDepth}, 3.0f - kLine / 2, kLine);
    scenekit::disc("CentreSpot", {0, pitch::centreY, kMarkingDepth - 0.01f}, 0.35f, kChalk);
    for (float goalX : {-pitch::goalLineX, pitch::goalLineX}) {
        box(goalX, 4.5f, 6.0f);
        box(goalX, 1.8f, 3.6f);
    }
}

void wall(const char* name, Vec3 centre, Vec3 size, eng::Vec4 colour) {
    auto* created = scenekit::quad(name, centre, {size.x, size.y, 1}, colour);
    created->setTag("Border");
    auto* collider = created->addComponent<eng::BoxCollider>();
    collider->size = {1, 1, 2}; // the quad's unit square, deep enough to stop pieces at z = -0.5
}

void borders() {
    const eng::Vec4 boards = rgb(235, 235, 228);
    const float t = kBorderThickness;
    const float spanX = 2 * (pitch::halfLength + kCushion + t);
    const float top = pitch::touchTop + kCushion + t / 2, bottom = pitch::touchBottom - kCushion - t / 2;
    wall("Border-Top", {0, top, -0.5f}, {spanX, t, 1}, boards);
    wall("Border-Bottom", {0, bottom, -0.5f}, {spanX, t, 1}, boards);
    // end boards either side of each goal mouth
    for (float side : {-1.0f, 1.0f}) {
        float x = side * (pitch::goalLineX + kCushion + t / 2);
        float upperFrom = pitch::goalMouthHigh, upperTo = pitch::touchTop + kCushion + t;
        float lowerFrom = pitch::touchBottom - kCushion - t, lowerTo = pitch::goalMouthLow;
        wall("Border-End", {x, (upperFrom + upperTo) / 2, -0.5f}, {t, upperTo - upperFrom, 1}, boards);
        wall("Border-End", {x, (lowerFrom + lowerTo) / 2, -0.5f}, {t, lowerTo - lowerFrom, 1}, boards);
    }
}

// The trigger sits just behind the line so the whole ball is in before it counts.
void goalTrigger(float side, const char* triggerTag) {
    const float line = side * pitch::goalLineX;
    const float back = side * (pitch::goalLineX + kGoalDepth);
    const float mouthCentre = (pitch::goalMouthLow + pitch::goalMouthHigh) / 2;
    auto* trigger =
        scenekit::object(triggerTag, triggerTag, {(line + back) / 2 + side * 0.2f, mouthCentre, -0.5f});
    auto* volume = trigger->addComponent<eng::BoxCollider>();
    volume->isTrigger = true;
    // thin across the camera's view, so a press on a unit standing in the goal reaches the unit
    volume->size = {kGoalDepth - 0.4f, pitch::goalMouthHigh - pitch::goalMouthLow, 0.05f};
}

void goal(float side, eng::Vec4 netColour) {
    const float line = side * pitch::goalLineX;
    const float back = side * (pitch::goalLineX + kGoalDepth);
    const float mouthCentre = (pitch::goalMouthLow + pitch::goalMouthHigh) / 2;
    const float mouth = pitch::goalMouthHigh - pitch::goalMouthLow;
    const float t = 0.3f;

    scenekit::quad("GoalNet", {(line + back) / 2, mouthCentre, kSurfaceDepth - 0.01f}, {kGoalDepth, mouth, 1},
                   netColour);
    wall("GoalBack", {back + side * t / 2, mouthCentre, -0.5f}, {t, mouth + 2 * t, 1}, rgb(200, 200, 200));
    wall("GoalSide", {(line + back) / 2, pitch::goalMouthHigh + t / 2, -0.5f}, {kGoalDepth, t, 1},
         rgb(200, 200, 200));
    wall("GoalSide", {(line + back) / 2, pitch::goalMouthLow - t / 2, -0.5f}, {kGoalDepth, t, 1},
         rgb(200, 200, 200));

    for (float y : {pitch::goalMouthLow, pitch::goalMouthHigh}) {
        auto* post = scenekit::disc("GatePost", {line, y, -0.6f}, 2 * kPostRadius, rgb(250, 250, 250));
        post->setTag("gatePost");
        post->addComponent<eng::SphereCollider>()->radius = 0.5f; // the disc's unit diameter
    }
}

} // namespace

void buildPitch(GoalTriggers triggers) {
    buildStadium();
    markings();
    borders();
    goal(-1, rgb(160, 190, 230, 0.55f));
    goal(1, rgb(230, 170, 160, 0.55f));
    // In a shoot-out every kick goes at the right goal; which side it scores for is switched.
    goalTrigger(triggers == GoalTriggers::OnePerGoal ? -1 : 1, "playerGoalTrigger");
    goalTrigger(1, "opponentGoalTrigger");
    scenekit::object(
        "PlayerBasketCenter", "PlayerBasketCenter",
        {-pitch::goalLineX - 0.5f, (pitch::goalMouthLow + pitch::goalMouthHigh) / 2, pitch::unitDepth});
}

} // namespace scenes
