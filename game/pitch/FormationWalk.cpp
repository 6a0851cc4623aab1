/*
 * Runs the two walks as routines that share one pattern: switch the collider off, advance t from 0
 * by frame time times speed, set the eased position, wait a frame, and switch the collider back on
 * once t reaches 1. The lists, target and callback are taken by value, so the routine holds its
 * own copies across the waits, but the units they point to must outlive the walk.
 */
#include "game/pitch/FormationWalk.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/pitch/FormationManager.h"

#include <cmath>
#include <utility>

namespace {

void setCollision(eng::GameObject* unit, bool on) {
    if (auto* collider = unit->getComponent<eng::SphereCollider>()) {
        collider->enabled = on;
    }
}

// A walk that never reaches its end would leave the units without collision for good.
float usableSpeed(float speed) {
    // Zero would leave t at 0 and a negative speed would drive it down, so the loop would not end;
    // NaN and infinity are refused as well.
    if (std::isfinite(speed) && speed > 0) {
        return speed;
    }
    eng::Log::error(eng::cat("Walk speed ", speed, " would never arrive; walking at speed 1"));
    return 1;
}

int usableDirection(int direction) {
    if (direction != 1 && direction != -1) {
        eng::Log::error(
            eng::cat("Walk direction ", direction, " is neither 1 nor -1; using ", direction < 0 ? -1 : 1));
    }
    return direction < 0 ? -1 : 1;
}

} // namespace

eng::Routine FormationWalk::changeFormation(std::vector<eng::GameObject*> team, int formationId, float speed,
                                            int direction, std::function<void()> arrived) {
    speed = usableSpeed(speed);
    const float side = static_cast<float>(usableDirection(direction));
    std::vector<eng::Vec3> starts;
    std::vector<eng::Vec3> places;
    for (size_t i = 0; i < team.size(); ++i) {
        eng::GameObject* unit = team[i];
        // A null unit still gets an entry in both lists, so index i means the same unit in team,
        // starts and places.
        starts.push_back(unit ? unit->transform().position() : eng::Vec3{});
        eng::Vec3 place = FormationManager::getPositionInFormation(formationId, static_cast<int>(i));
        // With side -1 a place at x -11.5 becomes 11.5. A unit index past the formation's five
        // gets the origin from the lookup, at this fixed depth.
        places.push_back({side * place.x, place.y, FormationManager::fixedZ});
        if (unit) {
            setCollision(unit, false);
        }
    }
    float t = 0;
    while (t < 1) {
        // At speed 2 and 0.1 s frames t grows by 0.2, so the walk takes about five steps, or half
        // a second.
        t += eng::Time::deltaTime() * speed;
        for (size_t i = 0; i < team.size(); ++i) {
            if (team[i]) {
                team[i]->transform().setPosition({eng::smoothstep(starts[i].x, places[i].x, t),
                                                  eng::smoothstep(starts[i].y, places[i].y, t),
                                                  FormationManager::fixedZ});
            }
        }
        co_await eng::nextFrame();
    }
    // Calling an empty std::function throws, so the default callback has to be skipped.
    if (arrived) {
        arrived();
    }
    for (eng::GameObject* unit : team) {
        if (unit) {
            setCollision(unit, true);
        }
    }
}

eng::Routine FormationWalk::goToPosition(std::vector<eng::GameObject*> units, eng::Vec3 target, float speed) {
    if (units.empty() || !units.front()) {
        eng::Log::warning("goToPosition was given no unit to walk");
        co_return;
    }
    speed = usableSpeed(speed);
    eng::GameObject* unit = units.front();
    if (auto* body = unit->getComponent<eng::Rigidbody>()) {
        // Velocity left from play would keep moving the body on its own during and after the walk.
        body->setVelocity(eng::Vec3::zero());
        body->setAngularVelocity(0);
    }
    eng::Log::info(unit->name() + " position is fixed.");
    const eng::Vec3 start = unit->transform().position();
    setCollision(unit, false);
    float t = 0;
    while (t < 1) {
        t += eng::Time::deltaTime() * speed;
        unit->transform().setPosition(
            {eng::smoothstep(start.x, target.x, t), eng::smoothstep(start.y, target.y, t), start.z});
        co_await eng::nextFrame();
    }
    setCollision(unit, true);
}
