#pragma once

namespace scenes {

// Scene 0, "Startup": the title and the login pad of the start-up screen.
void buildStartupScene();

} // namespace scenes
