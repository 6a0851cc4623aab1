#include "game/scenes/PausePanelBuilder.h"

namespace scenes {

void buildPausePanels(eng::GameObject*) {}

} // namespace scenes
