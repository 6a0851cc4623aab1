#pragma once

#include "engine/app/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Stands in for the simulation: counts the fixed steps, and every ray hits `target` (or nothing).
class FakePhysicsWorld : public eng::PhysicsWorld {
  public:
    // Installs a fresh fake world in the engine and returns it.
    static FakePhysicsWorld& installIn(eng::Engine& engine) {
        auto world = std::make_unique<FakePhysicsWorld>();
        auto& raw = *world;
        engine.setPhysics(std::move(world));
        return raw;
    }

    void step(float seconds) override {
        steps.push_back(seconds);
        if (onStep) {
            onStep();
        }
    }

    std::optional<eng::RaycastHit> raycast(const eng::Ray& ray, float maxDistance) override {
        rays.push_back(ray);
        if (!target || maxDistance <= 0) {
            return std::nullopt;
        }
        return eng::RaycastHit{target, nullptr, ray.at(1), 1};
    }

    eng::GameObject* target = nullptr;
    std::function<void()> onStep;
    std::vector<float> steps;
    std::vector<eng::Ray> rays;
};
