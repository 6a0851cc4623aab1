/*
 * Turns Box2D's contact callbacks into stored events and later hands each one to the behaviours on
 * both sides. During a step, record() copies out what it needs from the contact, whose data is not
 * kept beyond the callback. deliver() then walks the events by index, while forget() may blank
 * some of them in the middle of a callback. PreSolve stands apart: it stores nothing and sets how
 * the touch is solved.
 */
#include "engine/physics/ContactQueue.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <box2d/b2_contact.h>

namespace eng {
namespace {

// The cast checks nothing: the fixture's user data must hold the address as a Collider pointer,
// not as one to a derived type.
Collider* colliderOf(b2Fixture& fixture) {
    return reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

Vec2 toVec2(const b2Vec2& v) {
    return {v.x, v.y};
}

bool takesCallbacks(const GameObject& object) {
    return !object.isDestroyed() && object.activeInHierarchy();
}

// Builds one side's view by swapping roles. If a moves at x = 3 and b at -1 with the normal (1,
// 0), b gets relative velocity -4 and normal (1, 0), while a gets 4 and (-1, 0).
Collision describe(const ContactEvent& event, bool toB) {
    Collider& self = toB ? *event.b : *event.a;
    Collider& other = toB ? *event.a : *event.b;
    Vec2 own = toB ? event.velocityB : event.velocityA;
    Vec2 theirs = toB ? event.velocityA : event.velocityB;
    Vec2 normal = toB ? event.normal : event.normal * -1;
    Vec3 selfCentre = self.worldCenter();
    Vec3 otherCentre = other.worldCenter();
    float depth = (selfCentre.z + otherCentre.z) * 0.5f;
    // Without a contact point, the midpoint between the two centres stands in. The centres are
    // read at delivery, so they reflect any move made since the step.
    Vec2 point = event.hasPoint
                     ? event.point
                     : Vec2{(selfCentre.x + otherCentre.x) * 0.5f, (selfCentre.y + otherCentre.y) * 0.5f};
    Collision collision;
    collision.gameObject = &other.gameObject();
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.relativeVelocity = {own.x - theirs.x, own.y - theirs.y, 0};
    collision.point = {point.x, point.y, depth};
    collision.normal = {normal.x, normal.y, 0};
    return collision;
}

} // namespace

void ContactQueue::BeginContact(b2Contact* contact) {
    record(*contact, true);
}

void ContactQueue::EndContact(b2Contact* contact) {
    record(*contact, false);
}

// Box2D calls this for touching solid contacts before it solves them, in every step, so a changed
// material takes effect without rebuilding the fixture. A collider without its own material uses
// the default from the settings.
void ContactQueue::PreSolve(b2Contact* contact, const b2Manifold*) {
    const Collider* a = colliderOf(*contact->GetFixtureA());
    const Collider* b = colliderOf(*contact->GetFixtureB());
    const PhysicMaterial& first = a->material ? *a->material : settings_.defaultMaterial;
    const PhysicMaterial& second = b->material ? *b->material : settings_.defaultMaterial;
    contact->SetFriction(PhysicMaterial::combinedFriction(first, second));
    contact->SetRestitution(PhysicMaterial::combinedBounciness(first, second));
    contact->SetRestitutionThreshold(settings_.bounceThreshold);
}

void ContactQueue::record(b2Contact& contact, bool began) {
    if (!recording_) {
        return;
    }
    b2Fixture& fixtureA = *contact.GetFixtureA();
    b2Fixture& fixtureB = *contact.GetFixtureB();
    ContactEvent event;
    event.a = colliderOf(fixtureA);
    event.b = colliderOf(fixtureB);
    // One sensor is enough to make the pair a trigger, even if the other collider is solid.
    bool trigger = fixtureA.IsSensor() || fixtureB.IsSensor();
    if (trigger) {
        event.kind = began ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::TriggerExit;
    } else {
        event.kind = began ? ContactEvent::Kind::CollisionEnter : ContactEvent::Kind::CollisionExit;
    }
    b2Body& bodyA = *fixtureA.GetBody();
    b2Body& bodyB = *fixtureB.GetBody();
    // Box2D computes no manifold for sensors, and a pair that has separated has no points left;
    // both cases take the branch below with the bodies' centre velocities.
    int points = trigger ? 0 : contact.GetManifold()->pointCount;
    if (points > 0) {
        b2WorldManifold manifold;
        contact.GetWorldManifold(&manifold);
        b2Vec2 sum(0, 0);
        for (int i = 0; i < points; ++i) {
            sum += manifold.points[i];
        }
        // Two points (0, 1) and (2, 1) become the single point (1, 1).
        b2Vec2 point = (1.0f / static_cast<float>(points)) * sum;
        event.point = toVec2(point);
        event.hasPoint = true;
        event.normal = toVec2(manifold.normal);
        // Velocity at the point includes the body's spin, so a wheel turning in place still
        // reports motion at its rim. On a begin, Box2D has not yet solved this touch, so these are
        // the approach velocities.
        event.velocityA = toVec2(bodyA.GetLinearVelocityFromWorldPoint(point));
        event.velocityB = toVec2(bodyB.GetLinearVelocityFromWorldPoint(point));
    } else {
        event.velocityA = toVec2(bodyA.GetLinearVelocity());
        event.velocityB = toVec2(bodyB.GetLinearVelocity());
    }
    events_.push_back(event);
}

void ContactQueue::forget(const Collider& collider) {
    for (auto& event : events_) {
        if (event.a == &collider || event.b == &collider) {
            // Both pointers go, because neither side can be told about the contact without the
            // other. The event stays in the list, since erasing it would shift the indices that
            // deliver() may be using.
            event.a = nullptr;
            event.b = nullptr;
        }
    }
}

void ContactQueue::deliver() {
    // Side a hears of an event before side b, and both hear of it before the next event. The list
    // is cleared only after the loop, as deliverSide() reads its events again by index.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        deliverSide(i, false);
        deliverSide(i, true);
    }
    events_.clear();
}

void ContactQueue::deliverSide(std::size_t index, bool toB) {
    if (!events_[index].a || !events_[index].b) {
        return;
    }
    Collider& self = toB ? *events_[index].b : *events_[index].a;
    // The collider's object hears it, and so does its body's object when that is another one.
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    // A collider on a child object of a body reports to the child first, then to the body's
    // object. If both are the same object, the second slot stays null so that nothing is called
    // twice.
    if (auto* body = self.attachedRigidbody(); body && &body->gameObject() != receivers[0]) {
        receivers[1] = &body->gameObject();
    }
    for (GameObject* receiver : receivers) {
        if (!events_[index].a || !events_[index].b) {
            return; // a callback ended one of the colliders, and with it maybe this receiver
        }
        if (!receiver || !takesCallbacks(*receiver)) {
            continue;
        }
        // the behaviours it has now (a callback may add more); objects are freed only at the end of the frame
        const std::size_t count = receiver->behaviours().size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* behaviour = receiver->behaviours()[i];
            // Each callback may end either collider or switch the receiver off: look again every time.
            const ContactEvent& event = events_[index];
            if (!event.a || !event.b) {
                return;
            }
            // Skips rather than returns, since a later behaviour may still be active, or a
            // callback on the first receiver may leave the second one able to listen.
            if (!takesCallbacks(*receiver) || !behaviour->isActiveAndEnabled()) {
                continue;
            }
            Collider& other = toB ? *event.a : *event.b;
            switch (event.kind) {
            case ContactEvent::Kind::CollisionEnter: behaviour->onCollisionEnter(describe(event, toB)); break;
            case ContactEvent::Kind::CollisionExit: behaviour->onCollisionExit(describe(event, toB)); break;
            case ContactEvent::Kind::TriggerEnter: behaviour->onTriggerEnter(other); break;
            case ContactEvent::Kind::TriggerExit: behaviour->onTriggerExit(other); break;
            }
        }
    }
}

} // namespace eng
