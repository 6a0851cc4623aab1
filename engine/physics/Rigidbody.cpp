/*
 * Registers bodies with their game object and the component list, and takes in pushes. A push
 * either changes the velocity at once or adds up in a pending field for the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace eng {

Rigidbody::~Rigidbody() {
    // The world goes first, so it can drop its state for this body while the body's fields still
    // exist.
    if (world_) {
        world_->forget(*this);
    }
    if (hasOwner()) {
        ComponentList<Rigidbody>::instance().remove(*this);
        // With several bodies on one object, the first attached holds the slot; destroying another
        // must not clear it.
        if (gameObject().rigidbody_ == this) {
            gameObject().rigidbody_ = nullptr;
        }
    }
}

void Rigidbody::attached() {
    ComponentList<Rigidbody>::instance().add(*this);
    if (!gameObject().rigidbody_) {
        gameObject().rigidbody_ = this;
    }
}

float Rigidbody::angularVelocity() const {
    return angularVelocity_ * kRad2Deg;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond * kDeg2Rad;
}

bool Rigidbody::acceptsPush(const char* what) const {
    if (isKinematic) {
        return false;
    }
    // The negation also catches NaN. Zero must be refused because an impulse divides by the mass.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::error(cat(what, " ignored: the rigid body of \"", gameObject().name(), "\" has mass ", mass,
                       "; a mass must be positive"));
        return false;
    }
    return true;
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!acceptsPush("Force")) {
        return;
    }
    Vec2 planar{force.x, force.y};
    switch (mode) {
    case ForceMode::Force: pendingForce_ = pendingForce_ + planar; break;
    case ForceMode::Acceleration: pendingAcceleration_ = pendingAcceleration_ + planar; break;
    // An impulse of 6 on a mass of 2 adds 3 units/s.
    case ForceMode::Impulse: velocity_ = velocity_ + planar * (1 / mass); break;
    case ForceMode::VelocityChange: velocity_ = velocity_ + planar; break;
    }
}

void Rigidbody::addTorque(float torque, ForceMode mode) {
    if (!acceptsPush("Torque")) {
        return;
    }
    switch (mode) {
    case ForceMode::Force: pendingTorque_ += torque; break;
    // Unlike a linear impulse this has to wait, since the rotational inertia is not known here.
    case ForceMode::Impulse: pendingAngularImpulse_ += torque; break;
    // Degrees become radians on entry, so 180 is stored as about 3.14.
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque * kDeg2Rad; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque * kDeg2Rad; break;
    }
}

Vec3 Rigidbody::position() const {
    return transform().position();
}

void Rigidbody::movePosition(Vec3 destination) {
    // The velocity is left as it was, so a moving body keeps its speed after the jump.
    transform().setPosition(destination);
}

} // namespace eng
