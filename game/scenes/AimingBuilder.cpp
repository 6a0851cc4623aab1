#include "game/scenes/AimingBuilder.h"

namespace scenes {

void buildAimingGraphics() {}

} // namespace scenes
