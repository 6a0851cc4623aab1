/*
 * Keeps a Box2D world in line with the game's Rigidbody and Collider components and carries the
 * results back. A step first synchronises: bodies and fixtures are created, moved, rebuilt or
 * dropped to match the scene. It then pushes velocities and pending forces into the enabled
 * bodies, runs the solver, pulls positions and velocities back, and delivers the recorded contacts
 * last. Change stamps and the last synced pose tell the game's own moves from those the solver
 * wrote, so untouched objects cost little. Colliders without a Rigidbody hang on static bodies
 * that live only as long as they carry a fixture.
 */
#include "engine/physics/Box2DWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Box2D cannot build a box thinner than this; flatter boxes keep this thickness in the plane.
constexpr float kThinnestHalfExtent = 0.5f * b2_linearSlop;

// Euler angles come in degrees and Box2D wants radians: 90 degrees becomes about 1.571.
float zAngle(Quat rotation) {
    return rotation.eulerAngles().z * kDeg2Rad;
}

// Compares exactly, with no tolerance. A quaternion and its negation are the same rotation yet
// count as different here, which costs follow() no more than setting the same pose again.
bool sameRotation(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool simulated(const GameObject& object) {
    return object.activeInHierarchy() && !object.isDestroyed();
}

// Whether every object from the collider's up to (not including) its body's object is switched on;
// the body's own object is handled by switching the whole body.
bool activeUpTo(const GameObject& object, const GameObject& bodyObject) {
    // A collider on the body's own object ends the loop at once, which gives true.
    for (const Transform* t = &object.transform(); t && &t->gameObject() != &bodyObject; t = t->parent()) {
        if (!t->gameObject().activeSelf()) {
            return false;
        }
    }
    return true;
}

// NaN fails the comparisons and infinity fails isfinite, so neither reaches the damping values.
bool validMotion(const Rigidbody& body) {
    return body.mass > 0 && std::isfinite(body.mass) && body.drag >= 0 && std::isfinite(body.drag) &&
           body.angularDrag >= 0 && std::isfinite(body.angularDrag);
}

} // namespace

Box2DWorld::Box2DWorld(PhysicsSettings initial)
    : contacts_(this->settings()), world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    settings() = initial;
    // The world starts without gravity because step() sets it from the settings each time, so a
    // change between steps takes effect at the next one. Sleep is off here and in every body
    // definition.
    world_->SetAllowSleeping(false);
    world_->SetContactListener(&contacts_);
}

// Undoes the bind() calls of bodyFor() and syncCollider(), so no component stays bound to a world
// that is gone. The Box2D bodies and fixtures go with world_.
Box2DWorld::~Box2DWorld() {
    for (auto& [rigidbody, body] : rigidBodies_) {
        bind(*rigidbody, nullptr);
    }
    for (auto& [collider, fixture] : fixtures_) {
        bind(*collider, nullptr);
    }
}

void Box2DWorld::step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::error(cat("Physics step ignored: a step must last a positive time, got ", seconds));
        return;
    }
    synchronise();
    for (Body* body : moving_) {
        push(*body, seconds);
    }
    const PhysicsSettings& s = settings();
    world_->SetGravity(b2Vec2(s.gravity.x, s.gravity.y));
    contacts_.setRecording(true);
    world_->Step(seconds, std::max(1, s.velocityIterations), std::max(1, s.positionIterations));
    contacts_.setRecording(false);
    // Results are pulled before the contacts are delivered, so whatever reacts to a contact finds
    // the transforms and velocities of the finished step. Delivery also waits for Step() to return
    // because Box2D does not allow bodies or fixtures to be created or destroyed while it runs.
    for (Body* body : moving_) {
        pull(*body);
    }
    moving_.clear();
    contacts_.deliver();
}

std::optional<RaycastHit> Box2DWorld::raycast(const Ray& ray, float maxDistance) {
    // Handed on to Physics without a synchronise() first and without reading this world's
    // fixtures.
    return Physics::raycastColliders(ray, maxDistance);
}

void Box2DWorld::synchronise() {
    moving_.clear();
    // Bodies first, so colliders that come before their Rigidbody on an object find it.
    for (auto* rigidbody : ComponentList<Rigidbody>::instance().items()) {
        syncRigidbody(*rigidbody);
    }
    for (auto* collider : ComponentList<Collider>::instance().items()) {
        syncCollider(*collider);
    }
}

void Box2DWorld::syncRigidbody(Rigidbody& rigidbody) {
    Body& body = bodyFor(rigidbody);
    follow(body);
    // A switched-off body stays out of moving_, so it is neither pushed nor pulled, and its
    // pending forces are not cleared meanwhile.
    if (body.body->IsEnabled()) {
        moving_.push_back(&body);
    }
}

void Box2DWorld::syncCollider(Collider& collider) {
    auto [entry, fresh] = fixtures_.try_emplace(&collider);
    if (fresh) {
        bind(collider, this);
    }
    Fixture& record = entry->second;
    GameObject& object = collider.gameObject();
    Rigidbody* owner = collider.attachedRigidbody();

    bool valid = collider.validShape();
    if (!valid && !record.reportedBadShape) {
        Log::error(cat("Collider on \"", object.name(),
                       "\" left out of the physics: its size must be finite and not negative"));
    }
    // Remembering the state logs a bad shape once rather than at every step, and logs again if the
    // shape turns valid and then bad.
    record.reportedBadShape = !valid;

    bool takesPart = valid && collider.enabled && !object.isDestroyed() &&
                     (!owner || activeUpTo(object, owner->gameObject()));
    if (!takesPart) {
        drop(record);
        return;
    }
    // the same body as last step needs no look-up
    const bool sameBody =
        record.fixture && record.body->rigidbody == owner && (owner || record.body->object == &object);
    // For a collider that changes body, this finds the new one while the record still points at
    // the old; drop() below then releases the old one.
    Body& body = sameBody ? *record.body : owner ? bodyFor(*owner) : staticBodyFor(object);
    if (!owner) {
        follow(body);
    }
    const ShapeInputs inputs{collider.isTrigger, collider.center, collider.ownSize()};
    if (sameBody && record.inputs == inputs && !outlineMayHaveMoved(collider, record)) {
        return;
    }
    FixtureShape shape = shapeOf(collider, body);
    record.inputs = inputs;
    // Stamped even when the outline turns out equal, so the next step can skip this collider until
    // something in its chain of transforms changes again.
    record.shapedAt = Transform::latestStamp();
    if (record.fixture && record.body == &body) {
        if (record.shape == shape) {
            return;
        }
        destroyFixture(record); // new outline on the same body: keep the body even when it is static
    } else {
        drop(record); // first build, or the collider moved to another body
    }
    build(record, collider, body, shape);
}

bool Box2DWorld::outlineMayHaveMoved(const Collider& collider, const Fixture& record) const {
    // The outline depends on the transforms from the collider up to its body and on the body's scale;
    // the body's own moves written back by the last step do not count.
    const Body& body = *record.body;
    const Transform* bodyTransform = &body.object->transform();
    // The walk goes past the body up to the root because the body's world scale also depends on
    // its ancestors. A body that only the solver moved has a stamp equal to pulledStamp and is
    // passed over; otherwise every moving body would have its outlines worked out again at each
    // step.
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        const std::uint64_t stamp = t->changeStamp();
        if (stamp > record.shapedAt && !(t == bodyTransform && stamp == body.pulledStamp)) {
            return true;
        }
    }
    return false;
}

Box2DWorld::Body& Box2DWorld::bodyFor(Rigidbody& rigidbody) {
    auto found = rigidBodies_.find(&rigidbody);
    if (found != rigidBodies_.end()) {
        return *found->second;
    }
    bind(rigidbody, this);
    // The map owns each Body through a unique_ptr, so the raw pointers in moving_ and in the
    // fixture records survive a rehash.
    auto& slot = rigidBodies_[&rigidbody];
    slot = makeBody(rigidbody.gameObject(), &rigidbody);
    return *slot;
}

Box2DWorld::Body& Box2DWorld::staticBodyFor(GameObject& object) {
    auto& slot = staticBodies_[&object];
    if (!slot) {
        slot = makeBody(object, nullptr);
    }
    return *slot;
}

std::unique_ptr<Box2DWorld::Body> Box2DWorld::makeBody(GameObject& object, Rigidbody* rigidbody) {
    const Transform& transform = object.transform();
    auto record = std::make_unique<Body>();
    record->object = &object;
    record->rigidbody = rigidbody;
    // The pose given to Box2D is noted as already synced, so follow() does not take a new body for
    // one the game has moved.
    record->syncedPosition = transform.position();
    record->syncedRotation = transform.rotation();
    record->syncedAngle = zAngle(record->syncedRotation);

    b2BodyDef def;
    def.type = !rigidbody ? b2_staticBody : (rigidbody->isKinematic ? b2_kinematicBody : b2_dynamicBody);
    def.position.Set(record->syncedPosition.x, record->syncedPosition.y);
    def.angle = record->syncedAngle;
    def.allowSleep = false;
    def.enabled = simulated(object);
    if (rigidbody) {
        def.fixedRotation = rigidbody->freezeRotation;
    }
    record->body = world_->CreateBody(&def);
    return record;
}

void Box2DWorld::follow(Body& body) {
    // Checked ahead of the early return below, since an object can be switched on or off without
    // its transform changing.
    bool enabled = simulated(*body.object);
    if (body.body->IsEnabled() != enabled) {
        body.body->SetEnabled(enabled);
    }
    const Transform& transform = body.object->transform();
    if (!transform.changedSince(body.followedAt)) {
        return; // nothing moved it since it last matched
    }
    body.followedAt = Transform::latestStamp();
    Vec3 position = transform.position();
    Quat rotation = transform.rotation();
    // Only x and y count as movement, because z has no place in the planar simulation.
    bool moved = position.x != body.syncedPosition.x || position.y != body.syncedPosition.y;
    bool turned = !sameRotation(rotation, body.syncedRotation);
    if (!moved && !turned) {
        return;
    }
    // The game moved the transform since the last step: put the body there.
    float angle = turned ? zAngle(rotation) : body.body->GetAngle();
    body.body->SetTransform(b2Vec2(position.x, position.y), angle);
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.syncedAngle = angle;
}

Box2DWorld::FixtureShape Box2DWorld::shapeOf(const Collider& collider, const Body& body) const {
    // The centre in the body's frame, from the local transforms between the collider and the body
    // only, so the outline does not wobble as the body moves.
    const Transform& bodyTransform = body.object->transform();
    Vec3 point = collider.center;
    Quat turn{};
    // Each turn carries the point one parent up: scale, rotate, then offset. With centre (1, 0) on
    // a child of local scale 2 at local position (3, 0), unrotated, the point becomes 2 * 1 + 3 =
    // 5; a body scale of 2 then makes it 10. A collider on the body's own object skips the loop
    // and gets the body's scale alone. The body's rotation is left out because Box2D applies it.
    for (const Transform* t = &collider.transform(); t && t != &bodyTransform; t = t->parent()) {
        point = t->localPosition() + t->localRotation() * Vec3::scale(t->localScale(), point);
        turn = t->localRotation() * turn;
    }
    point = Vec3::scale(bodyTransform.lossyScale(), point);

    PlanarShape outline = collider.planarShape();
    FixtureShape shape;
    shape.kind = outline.kind;
    shape.radius = outline.radius;
    shape.halfExtents = outline.halfExtents;
    shape.center = {point.x, point.y};
    shape.angle = sameRotation(turn, Quat{}) ? 0.0f : zAngle(turn);
    shape.sensor = collider.isTrigger;
    return shape;
}

void Box2DWorld::build(Fixture& record, Collider& collider, Body& body, const FixtureShape& shape) {
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (shape.kind == PlanarShape::Kind::Circle) {
        circle.m_radius = shape.radius;
        circle.m_p.Set(shape.center.x, shape.center.y);
        def.shape = &circle;
    } else {
        box.SetAsBox(std::max(shape.halfExtents.x, kThinnestHalfExtent),
                     std::max(shape.halfExtents.y, kThinnestHalfExtent),
                     b2Vec2(shape.center.x, shape.center.y), shape.angle);
        def.shape = &box;
    }
    // Density only shapes the mass distribution; the Rigidbody's mass sets the total.
    def.density = shape.sensor ? 0.0f : 1.0f;
    def.isSensor = shape.sensor;
    def.restitutionThreshold = settings().bounceThreshold;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
    // The collider's address travels in the user data, which ties the fixture back to its
    // component.
    record.fixture = body.body->CreateFixture(&def);
    record.body = &body;
    record.shape = shape;
    ++body.fixtureCount;
    // Box2D works out a body's mass anew from its fixtures when solid ones come or go, which
    // overwrites the mass set earlier. The flag makes updateMass() put the Rigidbody's mass back
    // before the next step.
    body.massDirty = true;
}

// Needs a record with a live fixture. It leaves record.body set and never removes the body, so
// build() can use the same one again; drop() is the call that lets go of both.
void Box2DWorld::destroyFixture(Fixture& record) {
    record.body->body->DestroyFixture(record.fixture);
    --record.body->fixtureCount;
    record.body->massDirty = true;
    record.fixture = nullptr;
}

void Box2DWorld::drop(Fixture& record) {
    if (!record.fixture) {
        return;
    }
    Body* body = record.body;
    destroyFixture(record);
    record.body = nullptr;
    // A static body exists only for its colliders and goes with the last of them, while a
    // Rigidbody's body stays without fixtures until forget(). The Box2D body is destroyed first
    // because erasing the entry frees the record that points to it.
    if (!body->rigidbody && body->fixtureCount == 0) {
        world_->DestroyBody(body->body);
        staticBodies_.erase(body->object);
    }
}

void Box2DWorld::applyMotionSettings(Body& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    b2Body& b = *body.body;
    b2BodyType type = rigidbody.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (b.GetType() != type) {
        b.SetType(type);
        body.massDirty = true;
    }
    if (b.IsFixedRotation() != rigidbody.freezeRotation) {
        b.SetFixedRotation(rigidbody.freezeRotation);
        body.massDirty = true;
    }
    b.SetGravityScale(rigidbody.useGravity ? 1.0f : 0.0f);
    bool valid = validMotion(rigidbody);
    if (!valid && !body.reportedBadMotion) {
        Log::error(cat("Rigid body of \"", body.object->name(), "\" keeps its last mass and drag: mass ",
                       rigidbody.mass, ", drag ", rigidbody.drag, ", angular drag ", rigidbody.angularDrag,
                       " (mass must be positive, drags not negative)"));
    }
    body.reportedBadMotion = !valid;
    // Body type, fixed rotation and gravity scale have been applied by now; only the damping and
    // the check for a changed mass are skipped.
    if (!valid) {
        return;
    }
    b.SetLinearDamping(rigidbody.drag * settings().linearDragScale);
    b.SetAngularDamping(rigidbody.angularDrag);
    if (rigidbody.mass != body.appliedMass) {
        body.massDirty = true;
    }
}

void Box2DWorld::updateMass(Body& body) {
    body.massDirty = false;
    // Only a dynamic body takes mass data. One that turns dynamic later is marked dirty again by
    // applyMotionSettings().
    if (body.body->GetType() != b2_dynamicBody) {
        return;
    }
    // Box2D's own distribution from the solid fixtures, scaled to the Rigidbody's mass.
    float shapesMass = 0;
    float shapesInertia = 0; // about the body's origin
    b2Vec2 weighted(0, 0);
    for (b2Fixture* f = body.body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() <= 0) {
            continue;
        }
        b2MassData part;
        f->GetMassData(&part);
        shapesMass += part.mass;
        shapesInertia += part.I;
        weighted += part.mass * part.center;
    }
    float mass = body.appliedMass = body.rigidbody->mass;
    b2MassData data;
    data.mass = mass;
    data.center.SetZero();
    data.I = 0;
    // Box2D wants the inertia about the body's origin, but only the part about the centre of mass
    // scales with the mass. Shapes of mass 2 centred at (1, 0) with inertia 3 have 3 - 2 * 1 = 1
    // about their centre; for a Rigidbody mass of 4 that doubles to 2, and moving back to the
    // origin gives 2 + 4 * 1 = 6. Without solid shapes the inertia stays 0 and torque cannot turn
    // the body.
    if (shapesMass > 0) {
        data.center = (1.0f / shapesMass) * weighted;
        float aboutCentre =
            (shapesInertia - shapesMass * b2Dot(data.center, data.center)) * (mass / shapesMass);
        if (aboutCentre > 0) {
            data.I = aboutCentre + mass * b2Dot(data.center, data.center);
        }
    }
    body.body->SetMassData(&data);
}

void Box2DWorld::push(Body& body, float seconds) {
    // Type and mass come before the velocities, because changing them in Box2D can alter the
    // velocities already set on the body.
    applyMotionSettings(body);
    if (body.massDirty) {
        updateMass(body);
    }
    Rigidbody& rigidbody = *body.rigidbody;
    b2Body& b = *body.body;
    // Accelerations go straight into the velocity and so do not depend on mass: velocity 3 with
    // acceleration 10 over 0.02 s gives 3.2. Forces are left to the solver, which divides them by
    // the mass.
    Vec2 velocity = rigidbody.velocity_ + rigidbody.pendingAcceleration_ * seconds;
    float spin = rigidbody.freezeRotation
                     ? 0.0f
                     : rigidbody.angularVelocity_ + rigidbody.pendingAngularAcceleration_ * seconds;
    b.SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    b.SetAngularVelocity(spin);
    if (b.GetType() == b2_dynamicBody) {
        b.ApplyForceToCenter(b2Vec2(rigidbody.pendingForce_.x, rigidbody.pendingForce_.y), true);
        b.ApplyTorque(rigidbody.pendingTorque_, true);
        b.ApplyAngularImpulse(rigidbody.pendingAngularImpulse_, true);
    }
    // Cleared for kinematic bodies too, so what was queued acts for one step at most and does not
    // build up until the body turns dynamic.
    rigidbody.pendingForce_ = {};
    rigidbody.pendingAcceleration_ = {};
    rigidbody.pendingTorque_ = 0;
    rigidbody.pendingAngularAcceleration_ = 0;
    rigidbody.pendingAngularImpulse_ = 0;
}

void Box2DWorld::pull(Body& body) {
    Rigidbody& rigidbody = *body.rigidbody;
    const b2Body& b = *body.body;
    rigidbody.velocity_ = {b.GetLinearVelocity().x, b.GetLinearVelocity().y};
    rigidbody.angularVelocity_ = b.GetAngularVelocity();

    Transform& transform = body.object->transform();
    Vec3 position = transform.position();
    b2Vec2 simulatedPosition = b.GetPosition();
    // Writing only on a difference leaves the change stamp of a resting body alone. The depth is
    // kept from the transform, as are the x and y Euler angles below.
    if (simulatedPosition.x != position.x || simulatedPosition.y != position.y) {
        transform.setPosition({simulatedPosition.x, simulatedPosition.y, position.z});
    }
    float angle = b.GetAngle();
    if (angle != body.syncedAngle) {
        Vec3 euler = transform.eulerAngles();
        transform.setEulerAngles({euler.x, euler.y, angle * kRad2Deg});
        body.syncedAngle = angle;
    }
    // Remember the transform as written (and rounded), so only the game's own moves count as teleports.
    body.syncedPosition = transform.position();
    body.syncedRotation = transform.rotation();
    body.followedAt = Transform::latestStamp();
    // Read after both writes, so it covers the position and the angle; outlineMayHaveMoved()
    // compares against it.
    body.pulledStamp = transform.changeStamp();
}

void Box2DWorld::forget(Rigidbody& rigidbody) {
    auto found = rigidBodies_.find(&rigidbody);
    if (found == rigidBodies_.end()) {
        return;
    }
    Body* body = found->second.get();
    // DestroyBody() frees the body's fixtures as well, so records pointing at them are emptied
    // first. They stay in the map, and a collider that is still there gets a new fixture at the
    // next synchronise().
    for (auto& [collider, record] : fixtures_) {
        if (record.body == body) {
            record.fixture = nullptr; // destroyed with the body below
            record.body = nullptr;
        }
    }
    // Keeps a later push or pull from reaching the body through a dangling pointer.
    std::erase(moving_, body);
    world_->DestroyBody(body->body);
    rigidBodies_.erase(found);
    bind(rigidbody, nullptr);
}

void Box2DWorld::forget(Collider& collider) {
    // Comes before the look-up so that it also happens for a collider that has no fixture record.
    contacts_.forget(collider);
    auto found = fixtures_.find(&collider);
    if (found == fixtures_.end()) {
        return;
    }
    drop(found->second);
    fixtures_.erase(found);
    bind(collider, nullptr);
}

} // namespace eng
