#pragma once

#include "engine/app/Engine.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace physics_test {

inline constexpr float kFrame = 1.0f / 30;

// Counts fixed steps (fixedUpdate runs once before every physics step).
struct StepCounter : eng::Behaviour {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

// Writes down every contact callback as "<kind> <other's tag>".
struct ContactLog : eng::Behaviour {
    std::vector<std::string> lines;
    std::vector<eng::Collision> collisions;

    void onCollisionEnter(const eng::Collision& c) override {
        lines.push_back("collision enter " + c.gameObject->tag());
        collisions.push_back(c);
    }
    void onCollisionExit(const eng::Collision& c) override {
        lines.push_back("collision exit " + c.gameObject->tag());
    }
    void onTriggerEnter(eng::Collider& other) override {
        lines.push_back("trigger enter " + other.gameObject().tag());
    }
    void onTriggerExit(eng::Collider& other) override {
        lines.push_back("trigger exit " + other.gameObject().tag());
    }

    long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

// A real engine with the Box2D world installed, warmed up by one frame so the step counter runs.
class PhysicsScene : public ::testing::Test {
  protected:
    PhysicsScene() {
        auto world = std::make_unique<eng::Box2DWorld>();
        world_ = world.get();
        engine.setPhysics(std::move(world));
        auto* clockObject = eng::GameObject::create("Clock");
        eng::GameObject::dontDestroyOnLoad(clockObject);
        clock = clockObject->addComponent<StepCounter>();
        engine.runFrame(kFrame);
    }

    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.runFrame(kFrame);
        }
    }
    // Destroys everything but the clock, for the next case of a table.
    void clearScene() {
        for (auto* object : eng::World::liveObjects()) {
            if (object != &clock->gameObject()) {
                eng::GameObject::destroy(object);
            }
        }
        runFrames(1);
    }
    int steps() const { return clock->steps; }
    eng::PhysicsSettings& settings() { return world_->settings(); }

    // A round playing piece: rigid body, sphere collider and a contact log.
    static eng::GameObject* makeBall(const std::string& name, const std::string& tag, eng::Vec3 position,
                                     float radius = 0.5f) {
        auto* object = eng::GameObject::create(name, tag);
        object->transform().setPosition(position);
        object->addComponent<eng::Rigidbody>();
        object->addComponent<eng::SphereCollider>()->radius = radius;
        object->addComponent<ContactLog>();
        return object;
    }
    // A static box (a post, a wall, a goal volume when it is a trigger) with a contact log.
    static eng::GameObject* makeBox(const std::string& name, const std::string& tag, eng::Vec3 position,
                                    eng::Vec3 size, bool trigger = false) {
        auto* object = eng::GameObject::create(name, tag);
        object->transform().setPosition(position);
        auto* box = object->addComponent<eng::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        object->addComponent<ContactLog>();
        return object;
    }
    static eng::Rigidbody& body(eng::GameObject* object) { return *object->getComponent<eng::Rigidbody>(); }
    static ContactLog& log(eng::GameObject* object) { return *object->getComponent<ContactLog>(); }

    eng::Engine engine;
    StepCounter* clock = nullptr;

  private:
    eng::Box2DWorld* world_ = nullptr;
};

} // namespace physics_test
