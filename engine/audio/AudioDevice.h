#pragma once

#include <memory>

namespace eng {

class AudioClip;
class AudioSource;

// The sound card, through SDL_mixer (44100 Hz, 16-bit, stereo). Optional: while it is closed every
// source keeps its timing and stays silent. Headless runs never open it.
class AudioDevice {
  public:
    // True when open. Without a usable device it logs one warning and returns false.
    static bool open();
    static void close();
    static bool isOpen();
    // Once a frame (Engine::setFrameStartHook): passes volume and mute changes of the sources on to
    // their channels and lets go of finished ones.
    static void update();

  private:
    friend class AudioSource;
    friend class AudioListener;

    static void start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale,
                      bool main, bool loop);
    // Every channel of the source, or only the one of its main clip.
    static void stop(const AudioSource& source, bool mainOnly);
    static void setListenerVolume(float volume);
};

} // namespace eng
