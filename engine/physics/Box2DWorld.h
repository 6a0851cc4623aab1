#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class b2Body;
class b2Fixture;
class b2World;

namespace eng {

class GameObject;

// The planar simulation on Box2D. Every step it brings Box2D in line with the live scene: a body
// for each Rigidbody, a static body for each object whose colliders have no Rigidbody, a fixture for
// each enabled collider; bodies of inactive or destroyed objects are switched off. Then it steps,
// writes the bodies back to their transforms and delivers the contacts. Bodies never sleep.
class Box2DWorld final : public PhysicsWorld {
  public:
    explicit Box2DWorld(PhysicsSettings initial = {});
    ~Box2DWorld() override;

    void step(float seconds) override;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) override;
    std::unique_ptr<PhysicsRehearsal> rehearse() const override; // Box2DRehearsal.cpp
    void forget(Rigidbody& body) override;
    void forget(Collider& collider) override;

    // Box2D's own world, for measuring the layer against it.
    const b2World& simulation() const { return *world_; }

  private:
    struct Body {
        b2Body* body = nullptr;
        GameObject* object = nullptr;   // whose transform the body follows
        Rigidbody* rigidbody = nullptr; // none: a static body
        Vec3 syncedPosition{};          // the transform as the world last left it
        Quat syncedRotation{};
        float syncedAngle = 0; // radians
        // The transform clock when the body last matched its transform, and the stamp the body's own
        // write-back gave the transform: neither the body nor its outlines need a look until the game
        // moves something after that.
        std::uint64_t followedAt = 0;
        std::uint64_t pulledStamp = 0;
        int fixtureCount = 0;
        bool massDirty = true;
        float appliedMass = 0;
        bool reportedBadMotion = false;
    };
    // What a collider's outline is worked out from, besides the transforms.
    struct ShapeInputs {
        bool isTrigger = false;
        Vec3 center{};
        Vec3 size{};
        bool operator==(const ShapeInputs&) const = default;
    };
    // What a fixture was built from; any change rebuilds it.
    struct FixtureShape {
        PlanarShape::Kind kind = PlanarShape::Kind::Circle;
        float radius = 0;
        Vec2 halfExtents{};
        Vec2 center{}; // in the body's frame
        float angle = 0;
        bool sensor = false;
        bool operator==(const FixtureShape&) const = default;
    };
    struct Fixture {
        b2Fixture* fixture = nullptr;
        Body* body = nullptr;
        FixtureShape shape{};
        ShapeInputs inputs{};
        std::uint64_t shapedAt = 0; // the transform clock when the outline was worked out
        bool reportedBadShape = false;
    };

    void synchronise();
    void syncRigidbody(Rigidbody& rigidbody);
    void syncCollider(Collider& collider);
    Body& bodyFor(Rigidbody& rigidbody);
    Body& staticBodyFor(GameObject& object);
    std::unique_ptr<Body> makeBody(GameObject& object, Rigidbody* rigidbody);
    void follow(Body& body);
    FixtureShape shapeOf(const Collider& collider, const Body& body) const;
    bool outlineMayHaveMoved(const Collider& collider, const Fixture& record) const;
    void build(Fixture& record, Collider& collider, Body& body, const FixtureShape& shape);
    void destroyFixture(Fixture& record);
    void drop(Fixture& record);
    void applyMotionSettings(Body& body);
    void updateMass(Body& body);
    void push(Body& body, float seconds);
    void pull(Body& body);

    ContactQueue contacts_; // outlives the Box2D world that calls it
    std::unique_ptr<b2World> world_;
    std::unordered_map<Rigidbody*, std::unique_ptr<Body>> rigidBodies_;
    std::unordered_map<GameObject*, std::unique_ptr<Body>> staticBodies_;
    std::unordered_map<Collider*, Fixture> fixtures_;
    std::vector<Body*> moving_; // enabled rigid bodies of this step, in scene order
};

} // namespace eng
