/*
 * Holds the pointer to the installed world, shared by the whole program, and the fallback for
 * worlds that cannot rehearse.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRehearsal.h"
#include "engine/physics/Rigidbody.h"

namespace eng {
namespace {
// Not owned: installing another world deletes nothing.
PhysicsWorld* currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return currentWorld;
}
void PhysicsWorld::setCurrent(PhysicsWorld* world) {
    currentWorld = world;
}

std::unique_ptr<PhysicsRehearsal> PhysicsWorld::rehearse() const {
    return nullptr;
}

// Friendship is not inherited, so derived worlds can reach the private field through here.
void PhysicsWorld::bind(Rigidbody& body, PhysicsWorld* world) {
    body.world_ = world;
}
void PhysicsWorld::bind(Collider& collider, PhysicsWorld* world) {
    collider.world_ = world;
}

} // namespace eng
