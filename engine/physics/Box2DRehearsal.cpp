/*
 * Copies a live Box2D world into a private one that can be pushed and stepped without changing the
 * original. rehearse() collects how the game sees its rigid bodies; the constructor clones the
 * enabled bodies with their solid fixtures and then lays the game's values over those copies. The
 * other methods find a copy by the address of its Rigidbody. Fixture copies still point at the
 * live colliders, so those must outlive the rehearsal.
 */
#include "engine/physics/Box2DRehearsal.h"

#include "engine/physics/Box2DWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

namespace eng {

std::unique_ptr<PhysicsRehearsal> Box2DWorld::rehearse() const {
    std::unordered_map<const Rigidbody*, Box2DRehearsal::LiveBody> named;
    for (const auto& [rigidbody, body] : rigidBodies_) {
        if (!body->body || !body->body->IsEnabled()) {
            continue;
        }
        // The game may have moved or pushed the body since the last step; the rehearsal starts from its view.
        const Vec3 at = body->object->transform().position();
        // The angle comes from the Box2D body, while position, velocity and drag come from the
        // game's objects, which may have changed since.
        named[rigidbody] = {
            body->body, {at.x, at.y}, body->body->GetAngle(), rigidbody->velocity_, rigidbody->drag};
    }
    return std::make_unique<Box2DRehearsal>(*world_, settings(), named);
}

Box2DRehearsal::Box2DRehearsal(const b2World& live, const PhysicsSettings& settings,
                               const std::unordered_map<const Rigidbody*, LiveBody>& named)
    : settings_(settings), world_(std::make_unique<b2World>(live.GetGravity())) {
    world_->SetAllowSleeping(false);
    // The world keeps a raw pointer to the listener; contacts_ is declared before world_ and
    // therefore outlives it.
    world_->SetContactListener(&contacts_);
    std::unordered_map<const b2Body*, b2Body*> copies;
    for (const b2Body* original = live.GetBodyList(); original; original = original->GetNext()) {
        if (!original->IsEnabled()) {
            continue;
        }
        b2BodyDef def;
        def.type = original->GetType();
        def.position = original->GetPosition();
        def.angle = original->GetAngle();
        def.linearVelocity = original->GetLinearVelocity();
        def.angularVelocity = original->GetAngularVelocity();
        def.linearDamping = original->GetLinearDamping();
        def.angularDamping = original->GetAngularDamping();
        def.fixedRotation = original->IsFixedRotation();
        def.bullet = original->IsBullet();
        def.gravityScale = original->GetGravityScale();
        def.allowSleep = false;
        b2Body* copy = world_->CreateBody(&def);
        for (const b2Fixture* f = original->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) {
                continue; // triggers move nothing
            }
            b2FixtureDef fixture;
            // CreateFixture() clones the shape, so the copy does not share geometry with the live
            // fixture.
            fixture.shape = f->GetShape();
            fixture.density = f->GetDensity();
            fixture.friction = f->GetFriction();
            fixture.restitution = f->GetRestitution();
            fixture.restitutionThreshold = f->GetRestitutionThreshold();
            fixture.filter = f->GetFilterData();
            // the live collider, whose material the touch reads; Box2D only offers a mutable accessor
            fixture.userData = const_cast<b2Fixture*>(f)->GetUserData();
            copy->CreateFixture(&fixture);
        }
        // Must follow the fixtures: creating one with density makes Box2D recompute the mass from
        // it, which would overwrite the copied mass.
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            original->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        copies[original] = copy;
    }
    for (const auto& [rigidbody, liveBody] : named) {
        auto found = copies.find(liveBody.body);
        if (found == copies.end()) {
            continue;
        }
        b2Body* copy = found->second;
        copy->SetTransform(b2Vec2(liveBody.position.x, liveBody.position.y), liveBody.angle);
        copy->SetLinearVelocity(b2Vec2(liveBody.velocity.x, liveBody.velocity.y));
        // Box2D expects damping not below 0, while drag arrives here unchecked from the game.
        copy->SetLinearDamping(std::max(0.0f, liveBody.drag));
        bodies_[rigidbody] = copy;
    }
}

// Defined here because the header only forward-declares b2World, and deleting it through
// unique_ptr needs the full type.
Box2DRehearsal::~Box2DRehearsal() = default;

b2Body* Box2DRehearsal::copyOf(const Rigidbody& body) const {
    auto found = bodies_.find(&body);
    return found == bodies_.end() ? nullptr : found->second;
}

bool Box2DRehearsal::contains(const Rigidbody& body) const {
    return copyOf(body) != nullptr;
}

Vec3 Box2DRehearsal::position(const Rigidbody& body) const {
    const b2Body* copy = copyOf(body);
    // An unknown body gives zero, which looks like a body at the origin; contains() tells the two
    // apart.
    return copy ? Vec3{copy->GetPosition().x, copy->GetPosition().y, 0} : Vec3{};
}

Vec3 Box2DRehearsal::velocity(const Rigidbody& body) const {
    const b2Body* copy = copyOf(body);
    return copy ? Vec3{copy->GetLinearVelocity().x, copy->GetLinearVelocity().y, 0} : Vec3{};
}

void Box2DRehearsal::setDrag(const Rigidbody& body, float drag) {
    if (b2Body* copy = copyOf(body)) {
        copy->SetLinearDamping(std::max(0.0f, drag));
    }
}

void Box2DRehearsal::addImpulse(const Rigidbody& body, Vec3 impulse) {
    if (b2Body* copy = copyOf(body); copy && copy->GetType() == b2_dynamicBody) {
        // Acts at once: an impulse of 2 on a mass of 0.5 adds 4 to the velocity.
        copy->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    }
}

void Box2DRehearsal::addForce(const Rigidbody& body, Vec3 force) {
    if (b2Body* copy = copyOf(body); copy && copy->GetType() == b2_dynamicBody) {
        // Box2D clears forces after a step, so a lasting force has to be added again before each
        // step().
        copy->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Box2DRehearsal::step(float seconds) {
    // Written as a negation so that NaN is refused along with 0 and negative times.
    if (!(seconds > 0)) {
        return;
    }
    world_->Step(seconds, std::max(1, settings_.velocityIterations),
                 std::max(1, settings_.positionIterations));
}

} // namespace eng
