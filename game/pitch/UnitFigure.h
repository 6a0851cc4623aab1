#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <span>
#include <vector>

namespace eng {
class Animator;
class GameObject;
class Transform;
} // namespace eng

// One piece of a hair shape, placed relative to the centre of the head.
struct HairPart {
    eng::Mesh mesh = eng::Mesh::Sphere;
    eng::Vec3 position;
    eng::Vec3 scale{1, 1, 1};
    eng::Vec3 eulerAngles{}; // a flat mesh is laid face up with (90, 0, 0)
};
using HairModel = std::vector<HairPart>;

// The little footballer standing on a unit. It reads its animator's "MoveSpeed" and "CanKick" every
// frame and poses its limbs: a running stride that lengthens and quickens with the speed, and a kick
// with one leg swung forward. Turning towards the ball is its controller's business; the figure's
// local frame has +y up, away from the pitch, and +z forward.
class UnitFigure : public eng::Behaviour {
  public:
    // Material slots of the figure's body, as the dressing names them.
    static constexpr int faceSlot = 0;
    static constexpr int shirtSlot = 1;

    // The parts the pose moves, set by the scene. Hair follows the head.
    eng::Transform* torso = nullptr;
    eng::Transform* outline = nullptr; // a dark rim just under the torso
    eng::Transform* head = nullptr;
    eng::Transform* hair = nullptr;
    eng::Transform* leftArm = nullptr;
    eng::Transform* rightArm = nullptr;
    eng::Transform* leftHand = nullptr;
    eng::Transform* rightHand = nullptr;
    eng::Transform* leftLeg = nullptr;
    eng::Transform* rightLeg = nullptr;
    eng::Transform* leftBoot = nullptr;
    eng::Transform* rightBoot = nullptr;

    void awake() override;
    void lateUpdate() override;

    // How far the stride swings the feet (0 standing) and how far into the kick the figure is (0..1).
    float stride() const { return stride_; }
    float kick() const { return kick_; }

    // Paints every part of one slot of a body built with bodySlotGroup: the colour and picture of
    // `material`, each part keeping the region of the picture it shows.
    static void setBodyMaterial(eng::GameObject& uniformBody, int slot, const eng::Material& material);
    // The child of a body that holds the parts of a slot; null for an unknown slot.
    static eng::GameObject* bodySlotGroup(eng::GameObject& uniformBody, int slot);
    // Reshapes the hair to `model`, reusing its part objects, and colours every part.
    static void setHairModel(eng::GameObject& hair, const HairModel& model);
    static void setHairMaterial(eng::GameObject& hair, const eng::Material& material);
    // Dresses a figure for a team: the team's shirt, and a face, hair shape and hair colour drawn at
    // random from the lists. An empty list or a missing part leaves that part as it is.
    static void dress(eng::GameObject* uniformBody, eng::GameObject* hair, const eng::Material* shirt,
                      std::span<const eng::Material> faces, std::span<const HairModel> hairModels,
                      std::span<const eng::Material> hairColours);

  private:
    // What the limbs' places follow; while it stays the same they are not placed again.
    struct LimbInputs {
        float swing = 0, bob = 0, twist = 0, kick = 0;
        bool operator==(const LimbInputs&) const = default;
    };

    void pose(float speed, bool kicking, float dt);

    eng::Animator* animator_ = nullptr;
    float phase_ = 0;
    float stride_ = 0;
    float kick_ = 0;
    float breath_ = 0;
    LimbInputs limbs_;
    bool limbsPosed_ = false;
};
