/*
 * Decides from the clock whether a source is playing, and tells the device what to sound. play()
 * keeps the clip, start time and loop flag in private fields; isPlaying() tests those against the
 * clip's length and asks the device nothing. play() and playOneShot() both pass through canPlay(),
 * which warns and refuses on a disabled source or an inactive object.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Volume.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

AudioSource::~AudioSource() {
    AudioDevice::stop(*this, false);
}

bool AudioSource::canPlay() const {
    if (enabled_ && gameObject().activeInHierarchy()) {
        return true;
    }
    Log::warning(cat("Cannot play a disabled audio source on \"", gameObject().name(), "\""));
    return false;
}

void AudioSource::playUnlessPlaying(const std::shared_ptr<AudioClip>& next) {
    if (!next) {
        return;
    }
    // Assigned even while another clip plays: current_ still holds that one, so its timing is not
    // disturbed.
    clip = next;
    if (!isPlaying()) {
        play();
    }
}

void AudioSource::play() {
    if (!clip) {
        Log::warning(cat("Audio source on \"", gameObject().name(), "\" has no clip to play"));
        return;
    }
    if (!canPlay()) {
        return;
    }
    // Frees only the main clip's channel, so one-shots already sounding go on.
    AudioDevice::stop(*this, true);
    current_ = clip;
    startedAt_ = Time::unscaledTime();
    looping_ = loop;
    AudioDevice::start(*this, current_, 1, true, looping_);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning(cat("Audio source on \"", gameObject().name(), "\" was given no clip to play once"));
        return;
    }
    if (canPlay()) {
        AudioDevice::start(*this, oneShot, unitVolume(volumeScale), false, false);
    }
}

void AudioSource::stop() {
    current_.reset();
    AudioDevice::stop(*this, false);
}

bool AudioSource::isPlaying() const {
    if (!current_ || !enabled_ || !gameObject().activeInHierarchy()) {
        return false;
    }
    const double length = current_->length();
    // A 2 s clip started at 10.0 counts as playing until just before 12.0. A looping clip of
    // length 0 does not count as playing.
    return looping_ ? length > 0 : Time::unscaledTime() - startedAt_ < length;
}

void AudioSource::setEnabled(bool value) {
    enabled_ = value;
    if (!value) {
        stop();
    }
}

float AudioSource::outputVolume() const {
    if (mute || !enabled_ || !gameObject().activeInHierarchy()) {
        return 0;
    }
    return unitVolume(volume);
}

} // namespace eng
