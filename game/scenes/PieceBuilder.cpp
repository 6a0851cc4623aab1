/*
 * Makes a round piece by putting a disc, a rigid body and a sphere collider on one object, so that
 * picture and physics move and scale together.
 */
#include "game/scenes/PieceBuilder.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "game/scenes/SceneKit.h"

namespace scenes {

eng::GameObject* buildPiece(const std::string& name, const std::string& tag, eng::Vec3 position,
                            float diameter, eng::Vec4 colour, float mass, float drag, float bounce) {
    auto* created = scenekit::disc(name, position, diameter, colour);
    created->setTag(tag);
    auto* body = created->addComponent<eng::Rigidbody>();
    body->mass = mass;
    body->drag = drag;
    body->angularDrag = 2;
    auto* collider = created->addComponent<eng::SphereCollider>();
    // With a diameter of 1.2 the scaled radius is 0.6; putting the real radius here would apply
    // the scale twice.
    collider->radius = 0.5f; // the disc's unit diameter; the transform scales it
    collider->material = eng::PhysicMaterial{0.3f, bounce};
    return created;
}

} // namespace scenes
