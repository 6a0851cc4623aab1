#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <vector>

namespace eng {
class GameObject;
}

// Plays side 1 for automation: on each of its turns it picks a unit and a target and flicks the
// unit with the same pointer drag a player makes (press on the unit, pull back, let go).
class AutoplayBot {
  public:
    // Input for the frame that ends at `now` (unscaled seconds since the run began).
    std::vector<eng::InputEvent> eventsUntil(double now);

    struct Shot {
        eng::GameObject* unit = nullptr;
        eng::Vec3 direction{}; // where the unit should travel
    };
    // The best flick for side 1 now: the unit whose run to the ball sends the ball at the goal most
    // directly; none when side 1 has no active unit or there is no ball.
    static Shot chooseShot();

    // Where side 1's keeper should stand on its line for the ball as it moves now.
    static float keeperTarget(eng::Vec3 ball, eng::Vec3 velocity);

  private:
    bool mayFlick() const;
    // In a shoot-out side 1 keeps goal on the other side's kicks: hold the keeper and follow the ball.
    std::vector<eng::InputEvent> keepGoal();

    eng::ScriptedInput drag_;
    double turnSeenAt_ = -1;
    double busyUntil_ = 0;
    bool holdingKeeper_ = false;
    eng::Vec2 keeperPointer_{};
};
