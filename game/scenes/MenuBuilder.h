#pragma once

namespace scenes {

// "Menu-c#": status bar, game modes, shops and options, the login pad and the profile panel.
void buildMenuScene();

} // namespace scenes
