/*
 * Plays clips on SDL_mixer channels and keeps a table of which source uses which channel. start()
 * converts a clip to the device's format, or reuses the earlier conversion, and puts it on a free
 * channel; update() then follows volume changes and clears away finished voices and the buffers of
 * dead clips. All functions share one state, and while the device is closed everything but open()
 * does nothing, so a game without sound runs the same way.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Volume.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

namespace eng {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// Who plays on a mixer channel. It holds the clip, so the converted samples outlive the playback.
struct Voice {
    // update() reads the volume through this pointer while the channel plays, so a source has to
    // be stopped before it is destroyed.
    const AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> clip;
    // Fixed at the start of the playback and multiplied with the source's current volume on each
    // update.
    float scale = 1;
    // Marks the playbacks that stop() ends even when asked for the main one only.
    bool main = false;
};

// A clip converted to the device's format; kept while the clip lives.
struct Buffer {
    // Weak, so the buffer does not keep its clip alive, and a new clip at a reused address can be
    // told from the old one.
    std::weak_ptr<AudioClip> clip;
    // The chunk points into these bytes without copying them, so they must not be resized or freed
    // while the chunk exists.
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
};

struct DeviceState {
    bool open = false;
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    std::vector<Voice> voices; // one per mixer channel
    std::map<const AudioClip*, Buffer> buffers;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

int mixVolume(float volume) {
    return static_cast<int>(std::lround(unitVolume(volume) * MIX_MAX_VOLUME));
}

// The chunk goes first because it points into the bytes. A null chunk is accepted, so this also
// works on a fresh or already released buffer.
void release(Buffer& buffer) {
    Mix_FreeChunk(buffer.chunk);
    buffer.chunk = nullptr;
    buffer.bytes.clear();
}

// Runs the whole clip through an SDL stream that changes format, channel count and rate in one go,
// then wraps the result in a mixer chunk. On failure the buffer is left released, and the next
// start of the clip tries again.
bool convert(const AudioClip& clip, Buffer& buffer) {
    const auto& s = state();
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, clip.sampleRate(), s.format,
                                                 static_cast<Uint8>(s.channels), s.rate);
    // Sizes are in bytes, two per 16-bit sample. The flush pushes out the tail the resampler still
    // holds back; without it the end of the sound could be missing.
    bool ok =
        stream &&
        SDL_AudioStreamPut(stream, clip.samples().data(), static_cast<int>(clip.samples().size() * 2)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        buffer.bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        ok = SDL_AudioStreamGet(stream, buffer.bytes.data(), static_cast<int>(buffer.bytes.size())) ==
             static_cast<int>(buffer.bytes.size());
    }
    SDL_FreeAudioStream(stream);
    if (ok) {
        buffer.chunk = Mix_QuickLoad_RAW(buffer.bytes.data(), static_cast<Uint32>(buffer.bytes.size()));
        ok = buffer.chunk != nullptr;
    }
    if (!ok) {
        Log::warning(
            cat("Cannot prepare sound \"", clip.name(), "\" for the audio device: ", SDL_GetError()));
        release(buffer);
    }
    return ok;
}

// Buffers are keyed by address, which a new clip may reuse after an old one dies, so a hit counts
// only if the stored weak pointer still leads to this very clip.
Mix_Chunk* chunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto& buffer = state().buffers[clip.get()];
    if (buffer.chunk && buffer.clip.lock() == clip) {
        return buffer.chunk;
    }
    // A dead clip's buffer at the same address: no channel holds that clip any more.
    release(buffer);
    buffer.clip = clip;
    return convert(*clip, buffer) ? buffer.chunk : nullptr;
}

// Takes the lowest idle channel, or doubles the number of channels up to the limit: when all 32
// are busy there are 64 and channel 32 is returned. Gives -1 at 256 busy channels or when the
// mixer did not grow.
int freeChannel() {
    auto& s = state();
    const int count = static_cast<int>(s.voices.size());
    for (int channel = 0; channel < count; ++channel) {
        if (!Mix_Playing(channel)) {
            return channel;
        }
    }
    if (count >= kMostChannels) {
        return -1;
    }
    // Sized by what the mixer reports, not by what was asked for, so voices and channels stay in
    // step.
    s.voices.resize(static_cast<size_t>(Mix_AllocateChannels(count * 2)));
    return static_cast<int>(s.voices.size()) > count ? count : -1;
}

} // namespace

bool AudioDevice::open() {
    auto& s = state();
    if (s.open) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(cat("No audio device, the game runs silent: ", SDL_GetError()));
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warning(cat("No audio device, the game runs silent: ", Mix_GetError()));
        // Undoes the successful init above, so a later open() starts afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device may settle on other values than those requested; convert() has to produce what it
    // really uses.
    Mix_QuerySpec(&s.rate, &s.format, &s.channels);
    s.voices.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), Voice{});
    s.open = true;
    // setListenerVolume does nothing while the device is closed, so a volume set before now is
    // picked up here.
    Mix_MasterVolume(mixVolume(AudioListener::volume()));
    Log::info(cat("Audio device open: ", s.rate, " Hz, ", s.channels, " channels, ", s.voices.size(),
                  " mixing channels"));
    return true;
}

void AudioDevice::close() {
    auto& s = state();
    if (!s.open) {
        return;
    }
    // Playback must end before the chunks and clips it reads from are released below, and the
    // chunks are freed before the mixer closes.
    Mix_HaltChannel(-1);
    s.voices.clear();
    for (auto& [clip, buffer] : s.buffers) {
        release(buffer);
    }
    s.buffers.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    Log::info("Audio device closed");
}

bool AudioDevice::isOpen() {
    return state().open;
}

// Voices are handled before buffers: clearing a finished voice may drop the last reference to its
// clip, whose buffer then goes in the same call.
void AudioDevice::update() {
    auto& s = state();
    if (!s.open) {
        return;
    }
    for (int channel = 0; channel < static_cast<int>(s.voices.size()); ++channel) {
        auto& voice = s.voices[static_cast<size_t>(channel)];
        if (!voice.source) {
            continue;
        }
        if (Mix_Playing(channel)) {
            Mix_Volume(channel, mixVolume(voice.source->outputVolume() * voice.scale));
        } else {
            voice = Voice{};
        }
    }
    for (auto entry = s.buffers.begin(); entry != s.buffers.end();) {
        if (entry->second.clip.expired()) {
            release(entry->second);
            entry = s.buffers.erase(entry);
        } else {
            ++entry;
        }
    }
}

void AudioDevice::start(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float scale,
                        bool main, bool loop) {
    auto& s = state();
    // The open check comes first because samples() decodes a lazily opened clip, which a silent
    // run can do without.
    if (!s.open || clip->samples().empty()) {
        return;
    }
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) {
        return;
    }
    const int channel = freeChannel();
    if (channel < 0) {
        Log::warning(
            cat("All ", s.voices.size(), " audio channels are busy; \"", clip->name(), "\" is dropped"));
        return;
    }
    auto& voice = s.voices[static_cast<size_t>(channel)];
    // Replaces whatever a finished playback left here before update() cleared it. The shared clip
    // now keeps the converted buffer from being dropped while the channel plays.
    voice = Voice{&source, clip, scale, main};
    Mix_Volume(channel, mixVolume(source.outputVolume() * scale));
    // The argument counts extra repeats: 0 plays once and -1 repeats until halted.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::warning(cat("Cannot play sound \"", clip->name(), "\": ", Mix_GetError()));
        voice = Voice{};
    }
}

// A source can hold several channels at once, so the search does not end at the first match.
// Emptying the voice also means update() no longer touches the source.
void AudioDevice::stop(const AudioSource& source, bool mainOnly) {
    auto& s = state();
    for (int channel = 0; channel < static_cast<int>(s.voices.size()); ++channel) {
        auto& voice = s.voices[static_cast<size_t>(channel)];
        if (voice.source == &source && (voice.main || !mainOnly)) {
            Mix_HaltChannel(channel);
            voice = Voice{};
        }
    }
}

void AudioDevice::setListenerVolume(float volume) {
    if (state().open) {
        Mix_MasterVolume(mixVolume(volume));
    }
}

} // namespace eng
