#pragma once

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

namespace eng {

// The feel of a scene's physics; scene builders tune it through PhysicsWorld::current()->settings().
// Changes take effect at the next step.
struct PhysicsSettings {
    PhysicMaterial defaultMaterial{}; // for colliders that carry no material of their own
    // Contacts closing slower than this (units/s) do not bounce, so resting pieces settle instead of
    // jittering. Box2D 2.4 keeps this threshold per fixture and contact, so it is a run-time value.
    float bounceThreshold = 1;
    Vec3 gravity{}; // the pitch is flat; only bodies with useGravity feel it, and z is ignored
    int velocityIterations = 8;
    int positionIterations = 3;
    // Multiplies every body's linear drag. Always 1 in the game; a developer's setting changes it to
    // see that recorded matches no longer replay once the simulation changes.
    float linearDragScale = 1;
};

} // namespace eng
