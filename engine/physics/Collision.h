#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

// One side's view of a contact between two solid colliders: everything names the other side.
struct Collision {
    GameObject* gameObject = nullptr; // the object the other collider sits on (read its tag)
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the other collider's body; none when it is static
    Vec3 relativeVelocity{};        // this side's velocity minus the other's at the contact point
    Vec3 point{};                   // where they touch; z halfway between the two colliders
    Vec3 normal{};                  // unit, from the other side towards this one
};

} // namespace eng
