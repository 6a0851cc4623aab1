#include "game/pitch/UnitFigure.h"

#include "engine/core/Random.h"
#include "engine/scene/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <string>

using eng::Transform;
using eng::Vec3;

namespace {

// The figure's proportions in its own frame (+x right, +y up, +z forward).
constexpr float kHipX = 0.11f;
constexpr float kShoulderX = 0.27f;
constexpr float kShoulderY = 0.27f;
constexpr float kFootY = 0.09f;
constexpr float kHandY = 0.25f;
constexpr float kFootRestZ = 0.1f;
constexpr float kLegThickness = 0.1f;
constexpr float kArmThickness = 0.085f;
constexpr float kLimbDepth = 0.05f; // limbs are thin slabs: from above only their outline shows
constexpr float kTorsoY = 0.3f;
constexpr float kHeadY = 0.48f;
constexpr eng::Vec2 kTorsoSize{0.62f, 0.3f}; // across the shoulders, front to back
constexpr float kMaxStride = 0.24f;
constexpr float kOutline = 0.07f; // how much wider than the torso its dark rim is

// Where the feet and hands reach at the height of a kick.
constexpr Vec3 kKickFoot{0.06f, kFootY, 0.6f};
constexpr Vec3 kStandingFoot{-0.12f, kFootY, -0.12f};
constexpr Vec3 kKickLeftHand{-0.42f, kHandY, 0.16f};
constexpr Vec3 kKickRightHand{0.4f, kHandY, -0.2f};
// A negative yaw brings the right shoulder forward, by 0.27 * sin(22°), about 0.10.
constexpr float kKickTwist = -22;

const char* slotGroupName(int slot) {
    switch (slot) {
    case UnitFigure::faceSlot: return "Skin";
    case UnitFigure::shirtSlot: return "Kit";
    default: return nullptr;
    }
}

// Turns about the up axis, positive from +z towards +x: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
// placeLimb measures its yaw the same way.
Vec3 turned(Vec3 p, float yawDegrees) {
    const float a = yawDegrees * eng::kDeg2Rad;
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

// A turn about the figure's up axis, built directly: the pose sets a dozen of these a frame per figure.
eng::Quat yawTurn(float radians) {
    return {0, std::sin(radians * 0.5f), 0, std::cos(radians * 0.5f)};
}

// A flat oval lying face up (its mesh's -z turned to the figure's up), then turned about the up axis.
eng::Quat lyingFaceUp(float yawDegrees) {
    static const eng::Quat faceUp = eng::Quat::angleAxis(90, {1, 0, 0});
    return yawTurn(yawDegrees * eng::kDeg2Rad) * faceUp;
}

// Lays a limb from its root to its tip and puts the hand or boot at the tip, both pointing the same way.
void placeLimb(Transform* limb, Transform* end, Vec3 root, Vec3 tip, float thickness) {
    const Vec3 d = tip - root;
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    const eng::Quat turn = yawTurn(length > 1e-5f ? std::atan2(d.x, d.z) : 0.0f);
    if (limb) {
        limb->setLocalPosition((root + tip) * 0.5f);
        limb->setLocalRotation(turn);
        limb->setLocalScale({thickness, kLimbDepth, length + thickness * 0.5f});
    }
    if (end) {
        end->setLocalPosition(tip);
        end->setLocalRotation(turn);
    }
}

void forEachRenderer(eng::GameObject& root, const auto& apply) {
    for (auto* renderer : root.getComponents<eng::Renderer>()) {
        apply(*renderer);
    }
    for (auto* child : root.transform().children()) {
        forEachRenderer(child->gameObject(), apply);
    }
}

// The result points into the caller's list and lives no longer than it; an empty list gives null,
// which dress takes as "leave unchanged".
template <typename T> const T* randomEntry(std::span<const T> list) {
    return list.empty()
               ? nullptr
               : &list[static_cast<size_t>(eng::Random::range(0, static_cast<int>(list.size()) - 1))];
}

// Moves by at most step and stops at the target: from 0.9 towards 1 with step 0.2 gives 1, not
// 1.1.
float approach(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

} // namespace

void UnitFigure::awake() {
    animator_ = gameObject().getComponent<eng::Animator>();
    // figures side by side should not run in step
    phase_ = eng::Random::range(0.0f, 2 * eng::kPi);
    breath_ = eng::Random::range(0.0f, 2 * eng::kPi);
    // With no time passing, this only puts the parts in place before the first lateUpdate.
    pose(0, false, 0);
}

void UnitFigure::lateUpdate() {
    const float speed = animator_ ? animator_->getFloat("MoveSpeed") : 0.0f;
    const bool kicking = animator_ && animator_->getBool("CanKick");
    pose(speed, kicking, eng::Time::deltaTime());
}

void UnitFigure::pose(float speed, bool kicking, float dt) {
    if (!std::isfinite(speed) || speed < 0) {
        speed = 0;
    }
    // A resting unit still creeps below 0.3; it should stand, not shuffle.
    const float strideTarget = speed < 0.3f ? 0.0f : std::min(kMaxStride, 0.04f + speed * 0.025f);
    stride_ += (strideTarget - stride_) * std::min(1.0f, dt * 8);
    // The stride fades geometrically and would never end; once too small to see, the figure stands.
    if (strideTarget == 0 && stride_ < 1e-4f) {
        stride_ = 0;
    }
    kick_ = approach(kick_, kicking ? 1.0f : 0.0f, dt * (kicking ? 12.0f : 4.0f));
    phase_ = std::fmod(phase_ + dt * (6 + 0.5f * std::min(speed, 24.0f)), 2 * eng::kPi);
    breath_ = std::fmod(breath_ + dt * 2.2f, 2 * eng::kPi);

    const float run = stride_ / kMaxStride;
    const float swing = stride_ * std::sin(phase_);
    const float bob = 0.02f * run * std::abs(std::sin(phase_));
    const float twist = eng::lerp(9 * run * std::sin(phase_), kKickTwist, kick_);

    if (torso) {
        const float breathe = 1 + 0.02f * std::sin(breath_) * (1 - run);
        torso->setLocalScale({kTorsoSize.x * breathe, kTorsoSize.y, 1});
        if (outline) {
            outline->setLocalScale({kTorsoSize.x * breathe + kOutline, kTorsoSize.y + kOutline, 1});
        }
    }
    // A standing figure only breathes: its limbs stay where the last pose put them.
    const LimbInputs limbs{swing, bob, twist, kick_};
    if (limbsPosed_ && limbs == limbs_) {
        return;
    }
    limbs_ = limbs;
    limbsPosed_ = true;

    const Vec3 leftFoot = Vec3::lerp({-kHipX, kFootY, kFootRestZ + swing}, kStandingFoot, kick_);
    const Vec3 rightFoot = Vec3::lerp({kHipX, kFootY, kFootRestZ - swing}, kKickFoot, kick_);
    placeLimb(leftLeg, leftBoot, {-kHipX, kFootY, 0}, leftFoot, kLegThickness);
    placeLimb(rightLeg, rightBoot, {kHipX, kFootY, 0}, rightFoot, kLegThickness);

    const Vec3 leftShoulder = turned({-kShoulderX, kShoulderY + bob, 0}, twist);
    const Vec3 rightShoulder = turned({kShoulderX, kShoulderY + bob, 0}, twist);
    const Vec3 leftGrip = Vec3::lerp(leftShoulder + Vec3{-0.05f, kHandY - kShoulderY, 0.03f - 0.8f * swing},
                                     kKickLeftHand, kick_);
    const Vec3 rightGrip = Vec3::lerp(rightShoulder + Vec3{0.05f, kHandY - kShoulderY, 0.03f + 0.8f * swing},
                                      kKickRightHand, kick_);
    placeLimb(leftArm, leftHand, leftShoulder, leftGrip, kArmThickness);
    placeLimb(rightArm, rightHand, rightShoulder, rightGrip, kArmThickness);
    if (torso) {
        const eng::Quat lying = lyingFaceUp(twist);
        torso->setLocalPosition({0, kTorsoY + bob, 0});
        torso->setLocalRotation(lying);
        if (outline) {
            outline->setLocalPosition({0, kTorsoY + bob - 0.01f, 0});
            outline->setLocalRotation(lying);
        }
    }
    // the head turns half as far as the shoulders, so the figure keeps looking ahead
    const eng::Quat look = yawTurn(twist * 0.5f * eng::kDeg2Rad);
    for (Transform* part : {head, hair}) {
        if (part) {
            part->setLocalPosition({0, kHeadY + bob, 0.01f});
            part->setLocalRotation(look);
        }
    }
}

// Null for an unknown slot or a body without that group; setBodyMaterial then changes nothing.
eng::GameObject* UnitFigure::bodySlotGroup(eng::GameObject& uniformBody, int slot) {
    const char* name = slotGroupName(slot);
    Transform* group = name ? uniformBody.transform().find(name) : nullptr;
    return group ? &group->gameObject() : nullptr;
}

void UnitFigure::setBodyMaterial(eng::GameObject& uniformBody, int slot, const eng::Material& material) {
    eng::GameObject* group = bodySlotGroup(uniformBody, slot);
    if (!group) {
        return;
    }
    forEachRenderer(*group, [&](eng::Renderer& part) {
        // Only colour and texture are copied, so each part keeps its other material settings.
        part.material.colour = material.colour;
        part.material.texture = material.texture;
    });
}

void UnitFigure::setHairModel(eng::GameObject& hair, const HairModel& model) {
    const auto& existing = hair.transform().children();
    for (size_t i = 0; i < model.size(); ++i) {
        eng::GameObject* part = nullptr;
        if (i < existing.size()) {
            part = &existing[i]->gameObject();
        } else {
            part = eng::GameObject::create("HairPart-" + std::to_string(i));
            part->transform().setParent(&hair.transform(), false);
            auto* renderer = part->addComponent<eng::MeshRenderer>();
            // A new piece takes the colour of the hair already there. In an empty hair object the
            // search can find the new renderer itself, which has nothing to pass on.
            if (auto* first = hair.getComponentInChildren<eng::MeshRenderer>(); first && first != renderer) {
                renderer->material = first->material;
            }
        }
        // An earlier model with fewer pieces may have switched this one off.
        part->setActive(true);
        part->transform().setLocalPosition(model[i].position);
        part->transform().setLocalEulerAngles(model[i].eulerAngles);
        part->transform().setLocalScale(model[i].scale);
        if (auto* renderer = part->getComponent<eng::MeshRenderer>()) {
            renderer->mesh = model[i].mesh;
        }
    }
    // Surplus pieces are switched off rather than destroyed, ready for a longer model: with five
    // children and a model of three, the last two go dark.
    for (size_t i = model.size(); i < existing.size(); ++i) {
        existing[i]->gameObject().setActive(false);
    }
}

void UnitFigure::setHairMaterial(eng::GameObject& hair, const eng::Material& material) {
    forEachRenderer(hair, [&](eng::Renderer& part) { part.material = material; });
}

void UnitFigure::dress(eng::GameObject* uniformBody, eng::GameObject* hair, const eng::Material* shirt,
                       std::span<const eng::Material> faces, std::span<const HairModel> hairModels,
                       std::span<const eng::Material> hairColours) {
    // All three draws come before the null checks, so a missing body or hair does not change how
    // many random numbers are used.
    const eng::Material* face = randomEntry(faces);
    const HairModel* hairModel = randomEntry(hairModels);
    const eng::Material* hairColour = randomEntry(hairColours);
    if (uniformBody) {
        if (shirt) {
            setBodyMaterial(*uniformBody, shirtSlot, *shirt);
        }
        if (face) {
            setBodyMaterial(*uniformBody, faceSlot, *face);
        }
    }
    if (hair) {
        if (hairModel) {
            // The model goes first, so that pieces it creates are there to receive the drawn
            // colour.
            setHairModel(*hair, *hairModel);
        }
        if (hairColour) {
            setHairMaterial(*hair, *hairColour);
        }
    }
}
