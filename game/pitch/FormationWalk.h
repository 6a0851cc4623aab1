#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <vector>

namespace eng {
class GameObject;
}

// The walks that line units up, shared by the human and the computer side. Both ease every unit
// with smooth-step from where it stands, once a frame, and switch its sphere collider off on the way
// so units pass through each other and the ball. Start them with a behaviour's startRoutine; the
// first frame's step runs at once.
class FormationWalk {
  public:
    // Walks unit i of `team` to place i of the formation, for the left half with direction +1 and
    // mirrored in x with -1, in 1 / speed seconds; velocities are kept. `arrived` runs when the
    // walk ends, just before the colliders come back.
    static eng::Routine changeFormation(std::vector<eng::GameObject*> team, int formationId, float speed,
                                        int direction, std::function<void()> arrived = {});
    // Stops the first unit of `units` and walks it alone to `target` in x and y, keeping its depth;
    // the others stay where they are.
    static eng::Routine goToPosition(std::vector<eng::GameObject*> units, eng::Vec3 target, float speed);
};
