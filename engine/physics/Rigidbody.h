#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class PhysicsWorld;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// A body moving in the x-y plane of the pitch. Between fixed steps the physics world simulates it:
// after each step the transform's x, y and rotation about z follow the body, while z stays where
// the game put it. Moving the transform between steps teleports the body there before the next step.
// Without a physics world the values are kept but nothing moves.
class Rigidbody : public Component {
  public:
    float mass = 1;            // must be positive
    float drag = 0;            // each step v *= 1 / (1 + dt * drag)
    float angularDrag = 0.05f; // the same for the angular velocity
    // Moved only by its velocity and its transform: forces are ignored and contacts do not push it.
    bool isKinematic = false;
    bool useGravity = false; // the world's gravity (none unless the scene's settings give one)
    bool freezeRotation = false;

    Rigidbody() = default;
    ~Rigidbody() override;

    Vec3 velocity() const { return {velocity_.x, velocity_.y, 0}; }
    void setVelocity(Vec3 velocity) { velocity_ = {velocity.x, velocity.y}; } // z is ignored
    float angularVelocity() const;                                            // degrees per second about z
    void setAngularVelocity(float degreesPerSecond);                          // degrees per second about z

    // Force (mass x units/s²) and Acceleration (units/s²) act during the next step only; Impulse
    // (mass x units/s) and VelocityChange (units/s) change the velocity at once. Ignored on kinematic bodies.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque about z. Force and Impulse are physical (the rotational inertia is the simulation's) and
    // act at the next step; Acceleration (degrees/s², next step) and VelocityChange (degrees/s, at once)
    // do not depend on the inertia.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    Vec3 position() const;               // the transform's world position
    void movePosition(Vec3 destination); // teleport: the body is put there before the next step

  private:
    friend class PhysicsWorld;
    friend class Box2DWorld;

    void attached() override;

    bool acceptsPush(const char* what) const;

    Vec2 velocity_{};
    float angularVelocity_ = 0; // radians per second, as the simulation keeps it
    Vec2 pendingForce_{};
    Vec2 pendingAcceleration_{};
    float pendingTorque_ = 0;
    float pendingAngularAcceleration_ = 0; // radians per second²
    float pendingAngularImpulse_ = 0;
    PhysicsWorld* world_ = nullptr;
};

} // namespace eng
