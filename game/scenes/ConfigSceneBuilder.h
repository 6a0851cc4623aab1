#pragma once

namespace scenes {

// "Config-c#": the match set-up screen.
void buildConfigScene();

} // namespace scenes
