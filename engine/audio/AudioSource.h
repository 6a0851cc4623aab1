#pragma once

#include "engine/scene/Component.h"

#include <memory>

namespace eng {

class AudioClip;

// Plays clips on an object. isPlaying() follows the clip's length in unscaled time, with or
// without a sound device, because game logic waits on it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;

    void play();
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void stop();
    bool isPlaying() const;

    ~AudioSource() override;
};

// The global listener volume: 0 mutes every source.
class AudioListener {
public:
    static float volume();
    static void setVolume(float volume);
};

} // namespace eng
