#pragma once

#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsRehearsal.h"
#include "engine/physics/PhysicsSettings.h"

#include <memory>
#include <unordered_map>

class b2Body;
class b2World;

namespace eng {

// A Box2D world of its own holding copies of the live world's switched-on bodies and solid fixtures,
// with the same materials and solver settings, so a rehearsed move plays out as the live one would.
class Box2DRehearsal final : public PhysicsRehearsal {
  public:
    struct LiveBody {
        const b2Body* body = nullptr;
        Vec2 position{}; // as the game last put it
        float angle = 0; // radians
        Vec2 velocity{};
        float drag = 0; // as the game last set it; the live body takes it at its next step
    };
    Box2DRehearsal(const b2World& live, const PhysicsSettings& settings,
                   const std::unordered_map<const Rigidbody*, LiveBody>& named);
    ~Box2DRehearsal() override;

    bool contains(const Rigidbody& body) const override;
    Vec3 position(const Rigidbody& body) const override;
    Vec3 velocity(const Rigidbody& body) const override;
    void setDrag(const Rigidbody& body, float drag) override;
    void addImpulse(const Rigidbody& body, Vec3 impulse) override;
    void addForce(const Rigidbody& body, Vec3 force) override;
    void step(float seconds) override;

  private:
    b2Body* copyOf(const Rigidbody& body) const;

    PhysicsSettings settings_;
    ContactQueue contacts_{settings_}; // never records: it only merges the materials of a touch
    std::unique_ptr<b2World> world_;
    std::unordered_map<const Rigidbody*, b2Body*> bodies_;
};

} // namespace eng
