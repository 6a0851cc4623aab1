#pragma once

#include "engine/core/Math.h"
#include "game/pitch/FlickRehearsal.h"

#include <memory>
#include <vector>

namespace eng {
class GameObject;
}

// The hard computer's choice of flick. Every flick it considers is rehearsed first, and none whose
// ball crosses its own goal line (or comes near it, or would with a slightly worse aim) is made. It
// aims each flick through the ball at the other goal's mouth, preferring flicks that score (among
// units in reach the one with the cleanest cut), then those that leave the ball nearest that goal;
// with no safe shot it clears the ball towards a touch line, and failing that moves a unit between
// the ball and its goal. The keeper stays home. It defends the goal at positive x.
//
// Thinking is a few dozen rehearsals; think() does them a handful at a time, so the computer can
// spread them over the frames of its wait.
class HardOpponent {
  public:
    enum class Move { Shot, Clearance, Cover };
    struct Flick {
        eng::GameObject* unit = nullptr; // none: no safe flick exists
        eng::Vec3 impulse{};
        Move move = Move::Shot;
        float cut = 0; // degrees between the unit's run and the ball's, for shots and clearances
        RehearsedFlick outcome;
    };

    // `team`: the computer's units in line-up order, the keeper first; `others`: every other unit on
    // the pitch; `strength`: the impulse of the computer's full flick, the strongest it makes. The
    // table is read as it stands now; the lists must outlive the thinking.
    HardOpponent(const std::vector<eng::GameObject*>& team, const std::vector<eng::GameObject*>& others,
                 eng::GameObject& ball, float strength);
    ~HardOpponent();

    // Rehearses about `rehearsals` more flicks; true once the choice is made.
    bool think(int rehearsals);
    bool done() const;
    const Flick& choice() const { return choice_; }
    // Whether the chosen flick is still safe from the table as it stands now.
    bool stillSafe() const;
    // Whether every piece still stands where it stood when the thinking began.
    bool tableUnchanged() const;
    // The fixed-step phase the flicks were rehearsed at; the choice holds for a flick made at it.
    float phase() const;

    // Thinks it all through at once.
    static Flick choose(const std::vector<eng::GameObject*>& team,
                        const std::vector<eng::GameObject*>& others, eng::GameObject& ball, float strength);

    // Where a unit standing at `unit` must run to send a ball at `ball` along `direction` (planar,
    // unit length), touching it at `reach` between the centres; the cut is the angle between the
    // run and `direction` in degrees.
    struct Run {
        eng::Vec3 direction{}; // unit length; zero when the unit stands on the contact point
        float length = 0;
        float cut = 180;
    };
    static Run runThrough(eng::Vec3 unit, eng::Vec3 ball, eng::Vec3 direction, float reach);

  private:
    class Planner;
    std::unique_ptr<Planner> planner_;
    Flick choice_;
};
