#include "game/pitch/UnitFriction.h"

namespace {
constexpr float kRestingSpeed = 0.5f; // below this the unit brakes hard
constexpr float kRestingDrag = 2;
constexpr float kSlidingDrag = 0.7f;
} // namespace

float UnitFriction::dragAt(float speed) {
    return speed < kRestingSpeed ? kRestingDrag : kSlidingDrag;
}
