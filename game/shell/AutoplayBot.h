#pragma once

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

#include <vector>

namespace eng {
class GameObject;
}

// Plays side 1 for automation: on each of its turns it picks a unit and a target and flicks the
// unit with the same pointer drag a player makes (press on the unit, pull back, let go). An advert
// that covers the game it closes with its close button first.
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
    // The goal this device's units attack: side 1's at +x, an online guest's (side 2) at -x.
    static eng::Vec3 goalToAttack();

    // Where side 1's keeper should stand on its line for the ball as it moves now.
    static float keeperTarget(eng::Vec3 ball, eng::Vec3 velocity);
    // The bot keeps goal as a person would: it follows the ball only once the kick has been under
    // way for a reaction time, and slides the keeper at a thumb's pace (world units a second), so
    // a well placed kick can beat it.
    static constexpr double keeperReaction = 0.6;
    static constexpr float keeperSpeed = 8;

  private:
    bool mayFlick() const;
    // In a shoot-out side 1 keeps goal on the other side's kicks: hold the keeper and follow the
    // ball, at a finger's pace rather than at once.
    std::vector<eng::InputEvent> keepGoal(double now);

    eng::ScriptedInput drag_;
    double turnSeenAt_ = -1;
    double busyUntil_ = 0;
    bool holdingKeeper_ = false;
    eng::Vec2 keeperPointer_{};
    float keeperY_ = 0;           // where the bot's finger holds the keeper
    double keeperMoved_ = 0;      // when it last moved it
    double ballMovingSince_ = -1; // when the kick got the ball going towards the goal
};
