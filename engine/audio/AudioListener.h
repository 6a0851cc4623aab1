#pragma once

namespace eng {

// The global listener volume: 0 mutes every source, also those already playing. Timing is unaffected.
class AudioListener {
  public:
    static float volume();
    static void setVolume(float volume); // pinned to 0..1
};

} // namespace eng
