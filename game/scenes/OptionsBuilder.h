#pragma once

namespace scenes {

// "Options": language, music and the computer's level.
void buildOptionsScene();

} // namespace scenes
