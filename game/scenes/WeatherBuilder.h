#pragma once

namespace scenes {

// The weather manager of the match scenes with its four effects: snow, rain, fog and falling leaves.
void buildWeather();

} // namespace scenes
