#pragma once

#include "engine/core/Math.h"

namespace eng {

class Rigidbody;

// A private copy of the simulation as it stands, for trying a move out before making it. Impulses,
// forces and steps change only the copy: the live bodies, their transforms and the contact callbacks
// never hear of it. Bodies are named by their live Rigidbody; one without a copy (switched off, or
// added since the last live step) reads as resting at the origin and ignores pushes.
class PhysicsRehearsal {
  public:
    virtual ~PhysicsRehearsal() = default;

    virtual bool contains(const Rigidbody& body) const = 0;
    virtual Vec3 position(const Rigidbody& body) const = 0; // z is 0: the copy is planar
    virtual Vec3 velocity(const Rigidbody& body) const = 0;
    virtual void setDrag(const Rigidbody& body, float drag) = 0;
    virtual void addImpulse(const Rigidbody& body, Vec3 impulse) = 0;
    // Acts during the next step only, as a live force does.
    virtual void addForce(const Rigidbody& body, Vec3 force) = 0;
    virtual void step(float seconds) = 0;
};

} // namespace eng
