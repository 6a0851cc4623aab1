#pragma once

#include "engine/audio/AudioListener.h"
#include "engine/scene/Component.h"

#include <memory>

namespace eng {

class AudioClip;

// Plays clips on an object. isPlaying() follows the clip's length in unscaled time, with or
// without a sound device, because game logic waits on it.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1; changes reach the device at its next update
    bool loop = false; // read when play() starts; a looping clip plays until stop()
    bool mute = false;

    // Starts `clip` from its beginning, cutting off the clip this source played before.
    // Replacing `clip` afterwards changes nothing until the next play(). Without a clip it only warns.
    void play();
    // The game's sound rule: make `next` this source's clip and start it unless the source is
    // already playing (a playing clip is not cut; `next` then waits for the next play).
    void playUnlessPlaying(const std::shared_ptr<AudioClip>& next);
    // Plays over whatever the source plays; `clip` and isPlaying() do not see it.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Ends the clip and the one-shots.
    void stop();
    // The clip started by play() is still within its length (or loops). False while the source is
    // disabled or its object inactive.
    bool isPlaying() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value); // disabling stops the source
    // What the device plays at: volume, or 0 when muted, disabled or on an inactive object.
    float outputVolume() const;

    ~AudioSource() override;

  private:
    bool canPlay() const;

    std::shared_ptr<AudioClip> current_;
    double startedAt_ = 0;
    bool looping_ = false;
    bool enabled_ = true;
};

} // namespace eng
