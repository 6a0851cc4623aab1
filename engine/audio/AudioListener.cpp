/*
 * Stores the pinned listener volume before passing it on, so volume() and the device get the same
 * number.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Volume.h"

namespace eng {
namespace {
float listenerVolume = 1;
}

float AudioListener::volume() {
    return listenerVolume;
}

void AudioListener::setVolume(float volume) {
    listenerVolume = unitVolume(volume);
    AudioDevice::setListenerVolume(listenerVolume);
}

} // namespace eng
