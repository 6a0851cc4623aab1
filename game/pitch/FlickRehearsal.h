#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace eng {
class Rigidbody;
}

// What a rehearsed flick did to the ball.
struct RehearsedFlick {
    bool touchedBall = false;
    bool scored = false;  // the ball went into the goal the flicking side attacks
    bool ownGoal = false; // the ball went into, or came within a whisker of, the flicking side's own goal
    eng::Vec3 ballEnd{};
    eng::Vec3 unitEnd{};
};

// Plays a flick out in a copy of the table before it is made: the live pieces, materials and solver,
// the units' and the ball's friction and the cushion that eases the ball back onto the table, until
// the pieces rest or the ball is in a goal.
class FlickRehearsal {
  public:
    // `ownGoalSide`: +1 for the side defending the goal at positive x, -1 for the other. `pieces`: the
    // moving pieces whose friction follows the match's rules (the ball is added).
    // Flicks are rehearsed as made in a frame that starts with the live fixed-step phase of now (how
    // far the clock is into the next fixed step): the same flick made at another phase may meet the
    // ball a little elsewhere.
    FlickRehearsal(eng::Rigidbody& ball, std::vector<eng::Rigidbody*> pieces, int ownGoalSide);

    RehearsedFlick play(const eng::Rigidbody& unit, eng::Vec3 impulse) const;
    float phase() const { return phase_; }

  private:
    eng::Rigidbody& ball_;
    std::vector<eng::Rigidbody*> pieces_;
    float ownGoalSide_;
    float phase_ = 0;
};
