#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {
PhysicsWorld* currentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
    return currentWorld;
}
void PhysicsWorld::setCurrent(PhysicsWorld* world) {
    currentWorld = world;
}

} // namespace eng
