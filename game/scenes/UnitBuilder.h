#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "game/pitch/UnitFigure.h"

#include <optional>
#include <string>
#include <vector>

namespace eng {
class Animator;
class GameObject;
} // namespace eng

namespace scenes {

inline constexpr float unitDiameter = 1.6f;

// The looks a unit is dressed from, generated once from the team art and shared by every match scene.
const std::vector<eng::Material>& flagMaterials();    // the flag disc of every team id
const std::vector<eng::Material>& uniformMaterials(); // shirt and socks of every team id
const std::vector<eng::Material>& faceMaterials();    // skin tones
const std::vector<eng::Material>& hairColourMaterials();
const std::vector<HairModel>& hairModels();

// A uniform picture (shirt on the left, socks on the right) as the figures' kit parts read it.
eng::Material uniformMaterial(eng::Vec3 shirt, eng::Vec3 socks, const std::string& name);
eng::Material plainMaterial(eng::Vec4 colour);
// A part of a figure: a primitive mesh of `scale` in `material`, placed in `parent`'s space.
eng::GameObject* solidPart(const std::string& name, eng::Mesh mesh, eng::Vec3 position, eng::Vec3 scale,
                           const eng::Material& material, eng::GameObject* parent);
// The one colour of a uniform picture that a shirt part or a socks part shows.
eng::Material shirtOf(const eng::Material& uniform);
eng::Material socksOf(const eng::Material& uniform);

// How a figure looks when it is built; the line-up redresses shirt, face and hair.
struct FigureLook {
    eng::Material uniform;
    eng::Material face;
    HairModel hairModel;
    eng::Material hairColour;
    eng::Vec4 boots{0.1f, 0.1f, 0.11f, 1};
    std::optional<eng::Vec4> gloves; // a keeper's; bare hands when none
    eng::Mesh headMesh = eng::Mesh::Sphere;
};

// A figure in its own frame (+y up, +z forward, world-sized at scale 1) with its animator and pose.
eng::GameObject* buildFigure(const std::string& name, const FigureLook& look,
                             eng::GameObject* parent = nullptr);

struct BuiltUnit {
    eng::GameObject* unit = nullptr;
    eng::GameObject* figure = nullptr;
    eng::GameObject* uniformBody = nullptr;
    eng::GameObject* hair = nullptr;
    eng::Animator* animator = nullptr;
    eng::GameObject* selectionCircle = nullptr;
};

// A unit: a flag disc that slides on the pitch, with its body, collider, sound source, selection
// ring and figure, the figure facing `facingDegrees` (counter-clockwise from +x).
BuiltUnit buildUnit(const std::string& name, const std::string& tag, eng::Vec3 position,
                    const eng::Material& flag, const FigureLook& look, float facingDegrees);

} // namespace scenes
