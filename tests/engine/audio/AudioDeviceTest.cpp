/*
 * Checks how audio sources are turned into playing SDL_mixer channels, and what remains when no
 * device can be opened. The tests start sounds through AudioSource and then ask the mixer itself
 * which channels play and how loud. SDL's dummy driver stands in for sound hardware, so its name
 * has to be in the environment before the device is opened. Device and listener volume are reached
 * through static calls and outlive a test, so the fixture resets them.
 */
#include "engine/audio/AudioDevice.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using eng::AudioClip;
using eng::AudioDevice;
using eng::AudioListener;
using eng::AudioSource;
using eng::Log;

namespace {

// Long enough that nothing ends on its own while a test looks at the mixer.
std::shared_ptr<AudioClip> tone(const char* name, int seconds = 30) {
    std::vector<std::int16_t> samples(static_cast<size_t>(22050 * seconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        // A sawtooth that climbs from -10000 to 9600 and repeats after 50 samples. The unsigned
        // subtraction wraps for the lower half, and narrowing to 16 bits brings the negative value
        // back: i = 0 gives -10000.
        samples[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
    }
    return std::make_shared<AudioClip>(name, std::move(samples), 22050);
}

// Mixer volumes of the channels that play, lowest first.
std::vector<int> playingVolumes() {
    std::vector<int> volumes;
    // An argument of -1 asks for the number of channels without changing it; the -1 given to
    // Mix_Volume below likewise just reads.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel)) {
            volumes.push_back(Mix_Volume(channel, -1));
        }
    }
    // Sorting keeps the checks independent of which channel a sound was given.
    std::sort(volumes.begin(), volumes.end());
    return volumes;
}

class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument overwrites an existing value, including the driver name that the test
        // without a device leaves behind.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Log::clear();
        AudioListener::setVolume(1);
        object = eng::GameObject::create("Speaker");
        source = object->addComponent<AudioSource>();
        source->clip = music;
    }
    void TearDown() override {
        AudioDevice::close();
        AudioListener::setVolume(1);
    }

    // Declared first, so it exists before SetUp makes objects and is destroyed after the other
    // members.
    eng::Engine engine;
    eng::GameObject* object = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> music = tone("music");
    std::shared_ptr<AudioClip> chant = tone("chant");
};

TEST_F(AudioDeviceTest, PlaysSourcesAtTheirVolumes) {
    ASSERT_TRUE(AudioDevice::open());
    EXPECT_TRUE(AudioDevice::isOpen());
    EXPECT_TRUE(Log::contains("Audio device open"));

    source->volume = 0.5f;
    source->play();
    source->playOneShot(chant, 0.5f);
    // Full volume in the mixer is 128. The clip plays at 0.5, which gives 64, and the one-shot
    // multiplies its own 0.5 by the source's 0.5, which gives 32.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32, 64}));
    EXPECT_TRUE(source->isPlaying());

    source->play(); // restarts the clip on its own channel; the one-shot carries on
    EXPECT_EQ(playingVolumes(), (std::vector<int>{32, 64}));

    source->volume = 1;
    // A changed volume or mute field reaches channels that already play through this call.
    AudioDevice::update();
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, 128}));
    source->mute = true;
    AudioDevice::update();
    // Two zeros, not an empty list: muted sounds keep playing, so they can be heard again at the
    // right place.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{0, 0}));

    source->stop();
    EXPECT_TRUE(playingVolumes().empty());
}

TEST_F(AudioDeviceTest, ListenerVolumeReachesPlayingSoundsAtOnce) {
    ASSERT_TRUE(AudioDevice::open());
    source->play();
    AudioListener::setVolume(0);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    // Silence from the listener does not stop the sound; its channel is still counted as playing.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_TRUE(source->isPlaying());
    AudioListener::setVolume(0.5f);
    EXPECT_EQ(Mix_MasterVolume(-1), 64);

    // A device opened while the listener is silent starts silent.
    AudioDevice::close();
    AudioListener::setVolume(0);
    ASSERT_TRUE(AudioDevice::open());
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
}

TEST_F(AudioDeviceTest, DestroyedAndDisabledSourcesFallSilent) {
    ASSERT_TRUE(AudioDevice::open());
    auto* other = eng::GameObject::create("Crowd")->addComponent<AudioSource>();
    other->playOneShot(chant);
    source->play();
    ASSERT_EQ(Mix_Playing(-1), 2);

    // Disabling takes effect at once, whereas the destruction below is followed by a frame before
    // its sound is checked.
    other->setEnabled(false);
    EXPECT_EQ(Mix_Playing(-1), 1);
    eng::GameObject::destroy(object);
    engine.runFrame(1.0f / 30);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioDeviceTest, AddsChannelsWhenAllAreBusy) {
    ASSERT_TRUE(AudioDevice::open());
    const int first = Mix_AllocateChannels(-1);
    // Runs once more than there are channels, so the last sound finds none free.
    for (int i = 0; i <= first; ++i) {
        // The caller lets go of each clip at once; the device keeps it while it plays.
        source->playOneShot(tone("burst", 10));
    }
    EXPECT_EQ(Mix_Playing(-1), first + 1);
    EXPECT_FALSE(Log::contains("busy"));
    // An update must not drop the added channel or the clips that the device alone still holds.
    AudioDevice::update();
    EXPECT_EQ(Mix_Playing(-1), first + 1);
}

TEST_F(AudioDeviceTest, ReopensAfterClosing) {
    ASSERT_TRUE(AudioDevice::open());
    source->play();
    AudioDevice::close();
    EXPECT_FALSE(AudioDevice::isOpen());
    ASSERT_TRUE(AudioDevice::open());
    source->play();
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(AudioDeviceTest, WithoutADeviceWarnsOnceAndKeepsTiming) {
    // SDL knows no driver of this name, so opening fails.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_FALSE(AudioDevice::open());
    EXPECT_FALSE(AudioDevice::isOpen());
    EXPECT_EQ(Log::count("No audio device, the game runs silent"), 1u);

    source->clip = tone("short", 1);
    source->play();
    AudioDevice::update();
    // 29 frames of 1/30 s come to about 0.97 s, just short of the one-second clip. The
    // double-length frame after them reaches about 1.03 s, so the result does not hang on rounding
    // at exactly one second.
    for (int frame = 0; frame < 29; ++frame) {
        engine.runFrame(1.0f / 30);
    }
    EXPECT_TRUE(source->isPlaying());
    engine.runFrame(2.0f / 30);
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
