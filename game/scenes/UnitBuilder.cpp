#include "game/scenes/UnitBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Image.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Texture.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "game/pitch/TeamArt.h"
#include "game/scenes/DressingBuilder.h"
#include "game/scenes/SceneKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

using eng::GameObject;
using eng::Material;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

// A full flick (impulse 43.2 x 0.85) starts a unit at about 14.7 units/s; with the running drag of
// 0.7 it slides some 21 units, so even the goalkeeper crosses the half-way line.
constexpr float kDiameter = unitDiameter;
constexpr float kMass = 2.5f;
constexpr float kDrag = 0.7f;
constexpr float kAngularDrag = 2;
constexpr eng::PhysicMaterial kSurface{0.3f, 0.5f};

// Depths in the unit's frame (scaled by the diameter): positive is behind the disc, towards the pitch.
constexpr float kShadowDepth = 0.29f; // just over the chalk at world z 0
constexpr float kRingDepth = 0.05f;   // right behind the disc, or the camera's perspective shifts it
constexpr float kFigureLift = -0.04f; // the figure's feet rest on the disc
// Seen from straight above a figure's height only shifts it towards the screen's edges; half height
// keeps it on its disc. It stands a little larger than life so it reads at the match camera's distance.
constexpr Vec3 kFigureScale{1.5f / kDiameter, 0.4f / kDiameter, 1.5f / kDiameter};

// Where each slot's part reads its colour in the uniform picture: shirt on the left, socks on the right.
constexpr eng::Vec2 kShirtTexel{0.25f, 0.5f};
constexpr eng::Vec2 kSocksTexel{0.75f, 0.5f};
constexpr eng::Vec2 kOneTexel{0.001f, 0.001f};

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f);
}

void paint(eng::Image& image, int x, Vec3 colour) {
    std::uint8_t* p = image.pixel(x, 0);
    p[0] = channel(colour.x);
    p[1] = channel(colour.y);
    p[2] = channel(colour.z);
    p[3] = 255;
}

Material plain(Vec3 colour) {
    return plainMaterial({colour.x, colour.y, colour.z, 1});
}

// A part of the uniform showing one colour of its picture.
Material uniformPart(const Material& uniform, eng::Vec2 texel) {
    Material material = uniform;
    material.textureOffset = texel;
    material.textureScale = kOneTexel;
    return material;
}

eng::Quat facing(float degrees) {
    // stood up towards the camera (+y to -z), then turned so its forward (+z) points along `degrees`
    return eng::Quat::angleAxis(degrees - 90, {0, 0, 1}) * eng::Quat::angleAxis(-90, {1, 0, 0});
}

eng::Image uniformPicture(Vec3 shirt, Vec3 socks) {
    eng::Image picture(2, 1);
    paint(picture, 0, shirt);
    paint(picture, 1, socks);
    return picture;
}

} // namespace

// The flag as the top of a disc, with a dark rim painted in for the disc's edge.
eng::Image badge(int teamId) {
    constexpr int kSize = 128;
    constexpr float kRimFrom = 0.9f, kSoft = 0.03f;
    constexpr Vec3 kRim{0.17f, 0.19f, 0.23f};
    eng::Image picture = TeamArt::flag(teamId, kSize, kSize);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const float dx = (static_cast<float>(px) + 0.5f) / kSize * 2 - 1;
            const float dy = (static_cast<float>(py) + 0.5f) / kSize * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float rim = eng::smoothstep(0, 1, (r - kRimFrom) / kSoft);
            std::uint8_t* p = picture.pixel(px, py);
            const Vec3 flag{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
            const Vec3 colour = Vec3::lerp(flag, kRim, rim);
            p[0] = channel(colour.x);
            p[1] = channel(colour.y);
            p[2] = channel(colour.z);
        }
    }
    return picture;
}

Material uniformMaterial(Vec3 shirt, Vec3 socks, const std::string& name) {
    Material material;
    material.texture = std::make_shared<eng::Texture>(uniformPicture(shirt, socks), name);
    return material;
}

GameObject* solidPart(const std::string& name, eng::Mesh mesh, Vec3 position, Vec3 scale,
                      const Material& material, GameObject* parent) {
    auto* part = scenekit::object(name, "Untagged", position, parent);
    part->transform().setLocalScale(scale);
    auto* renderer = part->addComponent<eng::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->material = material;
    return part;
}

Material shirtOf(const Material& uniform) {
    return uniformPart(uniform, kShirtTexel);
}

Material socksOf(const Material& uniform) {
    return uniformPart(uniform, kSocksTexel);
}

Material plainMaterial(eng::Vec4 colour) {
    Material material;
    material.colour = colour;
    return material;
}

const std::vector<Material>& flagMaterials() {
    static const std::vector<Material> flags = [] {
        std::vector<Material> all;
        for (int id = 0; id < TeamArt::teamCount; ++id) {
            Material material;
            // a match shows two flags: the others are painted when a screen first draws them
            material.texture =
                std::make_shared<eng::Texture>([id] { return badge(id); }, eng::cat("flag-", id));
            all.push_back(material);
        }
        return all;
    }();
    return flags;
}

const std::vector<Material>& uniformMaterials() {
    static const std::vector<Material> uniforms = [] {
        std::vector<Material> all;
        for (int id = 0; id < TeamArt::teamCount; ++id) {
            // the kit is read off the flag, so it too waits until a screen draws it
            Material material;
            material.texture = std::make_shared<eng::Texture>(
                [id] {
                    const TeamKit kit = TeamArt::kit(id);
                    return uniformPicture(kit.shirt, kit.socks);
                },
                eng::cat("kit-", id));
            all.push_back(material);
        }
        return all;
    }();
    return uniforms;
}

const std::vector<Material>& faceMaterials() {
    static const std::vector<Material> faces = [] {
        std::vector<Material> all;
        for (int i = 0; i < TeamArt::faceColourCount(); ++i) {
            all.push_back(plain(TeamArt::faceColour(i)));
        }
        return all;
    }();
    return faces;
}

const std::vector<Material>& hairColourMaterials() {
    static const std::vector<Material> colours = [] {
        std::vector<Material> all;
        for (int i = 0; i < TeamArt::hairColourCount(); ++i) {
            all.push_back(plain(TeamArt::hairColour(i)));
        }
        return all;
    }();
    return colours;
}

const std::vector<HairModel>& hairModels() {
    // Around the centre of a head 0.26 across. Seen from above hair is a cap over the head, so most
    // shapes are flat ovals laid face up just over its crown; tufts are small slabs.
    using eng::Mesh;
    auto cap = [](Vec3 position, float across, float length) {
        return HairPart{Mesh::Disc, position, {across, length, 1}, {90, 0, 0}};
    };
    auto tuft = [](Vec3 position, Vec3 size) { return HairPart{Mesh::Box, position, size}; };
    const HairPart crop = cap({0, 0.14f, -0.03f}, 0.27f, 0.24f);
    static const std::vector<HairModel> models{
        {crop},
        {cap({0, 0.14f, -0.02f}, 0.2f, 0.24f), tuft({0, 0.16f, -0.01f}, {0.07f, 0.05f, 0.3f})},
        {cap({0, 0.14f, -0.03f}, 0.36f, 0.34f)},
        {crop, cap({0, 0.13f, -0.19f}, 0.1f, 0.16f)},
        {cap({0, 0.14f, -0.02f}, 0.25f, 0.22f), tuft({-0.06f, 0.16f, 0}, {0.06f, 0.05f, 0.06f}),
         tuft({0.06f, 0.16f, 0}, {0.06f, 0.05f, 0.06f}), tuft({0, 0.16f, -0.08f}, {0.06f, 0.05f, 0.06f})},
    };
    return models;
}

GameObject* buildFigure(const std::string& name, const FigureLook& look, GameObject* parent) {
    auto* figure = scenekit::object(name, "Untagged", {0, 0, 0}, parent);
    auto* animator = figure->addComponent<eng::Animator>();
    animator->setFloat("MoveSpeed", 0);
    animator->setBool("CanKick", false);

    auto* body = scenekit::object("Body", "Untagged", {0, 0, 0}, figure);
    auto* kit = scenekit::object("Kit", "Untagged", {0, 0, 0}, body);
    auto* skin = scenekit::object("Skin", "Untagged", {0, 0, 0}, body);
    const Material shirt = shirtOf(look.uniform);
    const Material socks = socksOf(look.uniform);
    const Material boots = plainMaterial(look.boots);
    // Only the head is a solid; the torso is a flat oval and limbs, hands and boots are slabs, which
    // from above read just as well at a fraction of the triangles.
    const Vec3 hand{0.09f, 0.06f, 0.09f}, boot{0.09f, 0.05f, 0.18f};
    const Vec3 glove = look.gloves ? hand * 1.35f : hand;
    GameObject* gloveHolder = look.gloves ? body : skin;
    const Material handMaterial = look.gloves ? plainMaterial(*look.gloves) : look.face;
    auto slab = [](const std::string& partName, Vec3 size, const Material& material, GameObject* holder) {
        return &solidPart(partName, eng::Mesh::Box, {}, size, material, holder)->transform();
    };

    auto* figurePose = figure->addComponent<UnitFigure>();
    figurePose->leftLeg = slab("LeftLeg", Vec3::one(), socks, kit);
    figurePose->rightLeg = slab("RightLeg", Vec3::one(), socks, kit);
    figurePose->leftBoot = slab("LeftBoot", boot, boots, body);
    figurePose->rightBoot = slab("RightBoot", boot, boots, body);
    figurePose->leftArm = slab("LeftArm", Vec3::one(), look.face, skin);
    figurePose->rightArm = slab("RightArm", Vec3::one(), look.face, skin);
    figurePose->leftHand = slab("LeftHand", glove, handMaterial, gloveHolder);
    figurePose->rightHand = slab("RightHand", glove, handMaterial, gloveHolder);
    figurePose->torso = &solidPart("Torso", eng::Mesh::Disc, {}, Vec3::one(), shirt, kit)->transform();
    // a dark rim round the shirt, so a kit in the flag's own colours still stands out from it
    figurePose->outline =
        &solidPart("Outline", eng::Mesh::Disc, {}, Vec3::one(), plainMaterial(rgb(12, 14, 18, 0.9f)), body)
             ->transform();
    auto* head = solidPart("Head", look.headMesh, {}, {0.26f, 0.26f, 0.26f}, look.face, skin);
    // the nose points the way the figure looks, which reads even from straight above
    solidPart("Nose", eng::Mesh::Box, {0, -0.08f, 0.5f}, {0.22f, 0.2f, 0.26f}, look.face, head);
    figurePose->head = &head->transform();

    auto* hair = scenekit::object("Hair", "Untagged", {0, 0, 0}, figure);
    UnitFigure::setHairModel(*hair, look.hairModel);
    UnitFigure::setHairMaterial(*hair, look.hairColour);
    figurePose->hair = &hair->transform();
    return figure;
}

BuiltUnit buildUnit(const std::string& name, const std::string& tag, Vec3 position, const Material& flag,
                    const FigureLook& look, float facingDegrees) {
    BuiltUnit built;
    auto* unit = scenekit::disc(name, position, 1, rgb(255, 255, 255));
    built.unit = unit;
    unit->setTag(tag);
    unit->transform().setLocalScale({kDiameter, kDiameter, kDiameter});
    unit->getComponent<eng::MeshRenderer>()->material = flag;

    auto* body = unit->addComponent<eng::Rigidbody>();
    body->mass = kMass;
    body->drag = kDrag;
    body->angularDrag = kAngularDrag;
    body->freezeRotation = true; // the flag stays upright
    auto* collider = unit->addComponent<eng::SphereCollider>();
    collider->radius = 0.5f;
    collider->material = kSurface;
    unit->addComponent<eng::AudioSource>();

    // From the camera straight above, a shadow gives the disc its thickness.
    auto* shadow = scenekit::disc("Shadow", {0.05f, -0.08f, kShadowDepth}, 1.04f, rgb(0, 0, 0, 0.3f), unit);
    followSun(shadow, unit, 0.7f);
    built.selectionCircle =
        scenekit::disc("SelectionCircle", {0, 0, kRingDepth}, 1.3f, rgb(255, 236, 110, 0.9f), unit);
    built.selectionCircle->setActive(false);

    built.figure = buildFigure("Figure", look, unit);
    built.figure->transform().setLocalPosition({0, 0, kFigureLift});
    built.figure->transform().setLocalScale(kFigureScale);
    built.figure->transform().setLocalRotation(facing(facingDegrees));
    built.uniformBody = &built.figure->transform().find("Body")->gameObject();
    built.hair = &built.figure->transform().find("Hair")->gameObject();
    built.animator = built.figure->getComponent<eng::Animator>();
    return built;
}

} // namespace scenes
