/*
 * Runs an audio source through whole engine frames and checks when it counts as playing, how loud
 * its output is and what it logs when it cannot play. The timed cases are tables of steps: the
 * fixture runs frames up to a step's time, the step may act on the speaker, and isPlaying() is
 * compared straight after, before another frame runs. The log and the listener volume are shared
 * through static calls, so the fixture sets both before each test.
 */
#include "engine/audio/AudioSource.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <functional>

using eng::AudioClip;
using eng::AudioListener;
using eng::AudioSource;
using eng::Log;
using eng::Time;

namespace {

constexpr float kFrame = 0.25f; // exact in binary, so clip ends fall on frame boundaries

// The length comes from the sample count divided by the rate, so three seconds is 66150 zero
// samples at 22050 per second.
std::shared_ptr<AudioClip> silence(const char* name, int seconds) {
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(22050 * seconds), 22050);
}

// The pointers must be given, while the two clips fill themselves in, so the two-value braces in
// SetUp() also make fresh clips for each test.
struct Speaker {
    eng::GameObject* object;
    AudioSource* source;
    std::shared_ptr<AudioClip> oneSecond = silence("one", 1);
    std::shared_ptr<AudioClip> threeSeconds = silence("three", 3);
};

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        AudioListener::setVolume(1);
        auto* object = eng::GameObject::create("Speaker");
        speaker = Speaker{object, object->addComponent<AudioSource>()};
        speaker.source->clip = speaker.oneSecond;
    }
    void TearDown() override { AudioListener::setVolume(1); }

    // Stops at the first frame boundary at or past the given time. Going from 0 to 0.75 takes
    // three frames, and a time already reached takes none, so two steps at 1 s act within the same
    // frame. The small margin keeps a rounding error from adding a frame. The loop reads unscaled
    // time because one case sets the time scale to zero, and scaled time would then never arrive.
    void advanceTo(double seconds) {
        while (Time::unscaledTime() + 1e-9 < seconds) {
            engine.runFrame(kFrame);
        }
    }

    // Built with the fixture, so an engine already exists when SetUp() creates the object.
    eng::Engine engine;
    Speaker speaker{};
};

// Times within a case must not decrease, since advanceTo() cannot go back. The expected state is
// the one just after the action, not before it.
struct Step {
    double at;
    // Left empty when the step only looks at the state.
    std::function<void(Speaker&)> act;
    bool playing;
};

struct TimingCase {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

void play(Speaker& s) {
    s.source->play();
}

class AudioSourceTiming : public AudioSourceTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(AudioSourceTiming, FollowsTheClipInUnscaledTime) {
    for (const auto& step : GetParam().steps) {
        advanceTo(step.at);
        if (step.act) {
            step.act(speaker);
        }
        EXPECT_EQ(speaker.source->isPlaying(), step.playing) << "at " << step.at << " s";
    }
}

// In the restart case, play at 0.75 begins the one-second clip again, so it ends at 1.75 and not
// at 1. In the swap case, the call at 0.5 leaves the running second alone and the source still
// ends at 1; the same call at 1 then starts the three-second clip, which ends at 4. A clip is no
// longer playing on the very frame its length is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceTiming,
    ::testing::Values(
        TimingCase{"PlaysForTheClipLength",
                   {{0, play, true}, {0.75, {}, true}, {1, {}, false}, {2, {}, false}}},
        TimingCase{"PlayWhilePlayingRestarts",
                   {{0, play, true}, {0.75, play, true}, {1.5, {}, true}, {1.75, {}, false}}},
        TimingCase{"PlayUnlessPlayingOnlySwapsTheClip",
                   {{0, [](Speaker& s) { s.source->playUnlessPlaying(s.oneSecond); }, true},
                    {0.5, [](Speaker& s) { s.source->playUnlessPlaying(s.threeSeconds); }, true},
                    {1, {}, false},
                    {1, [](Speaker& s) { s.source->playUnlessPlaying(s.threeSeconds); }, true},
                    {3.75, {}, true},
                    {4, {}, false}}},
        TimingCase{"OneShotsLeaveIsPlayingAlone",
                   {{0, [](Speaker& s) { s.source->playOneShot(s.threeSeconds); }, false},
                    {0.5, play, true},
                    {0.75, [](Speaker& s) { s.source->playOneShot(s.threeSeconds, 0.5f); }, true},
                    {1.5, {}, false}}},
        TimingCase{"OneShotsDoNotChangeTheClip",
                   {{0, [](Speaker& s) { s.source->playOneShot(s.threeSeconds); }, false},
                    {0.25, play, true},
                    {1.25, {}, false}}},
        TimingCase{"StopEndsPlayback", {{0, play, true}, {0.5, [](Speaker& s) { s.source->stop(); }, false}}},
        TimingCase{"LoopPlaysUntilStopped",
                   {{0,
                     [](Speaker& s) {
                         // Set before play(), because the case after this one expects a later
                         // change not to touch a clip already running.
                         s.source->loop = true;
                         s.source->play();
                     },
                     true},
                    {10, {}, true},
                    {10.25, [](Speaker& s) { s.source->stop(); }, false}}},
        TimingCase{"LoopIsReadWhenPlayStarts",
                   {{0, play, true}, {0.5, [](Speaker& s) { s.source->loop = true; }, true}, {1, {}, false}}},
        TimingCase{"ListenerVolumeZeroKeepsTiming",
                   {{0,
                     [](Speaker& s) {
                         // TearDown() puts the listener volume back to 1, so the silence does not
                         // reach other tests.
                         AudioListener::setVolume(0);
                         s.source->play();
                     },
                     true},
                    {0.75, {}, true},
                    {1, {}, false}}},
        TimingCase{"TimeScaleZeroKeepsTiming",
                   {{0,
                     [](Speaker& s) {
                         // Unscaled time still moves on, so the clip ends at 1 s as usual.
                         Time::setTimeScale(0);
                         s.source->play();
                     },
                     true},
                    {1, {}, false}}},
        TimingCase{"DisablingStops",
                   {{0, play, true},
                    {0.25, [](Speaker& s) { s.source->setEnabled(false); }, false},
                    {0.5, [](Speaker& s) { s.source->setEnabled(true); }, false}}},
        TimingCase{"InactiveObjectIsNotPlaying",
                   {{0, play, true},
                    {0.25, [](Speaker& s) { s.object->setActive(false); }, false},
                    {0.5, [](Speaker& s) { s.object->setActive(true); }, true},
                    {1, {}, false}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioSourceTest, RefusesToPlayWhenDisabledOrInactive) {
    speaker.source->setEnabled(false);
    speaker.source->play();
    EXPECT_FALSE(speaker.source->isPlaying());
    speaker.source->setEnabled(true);
    speaker.object->setActive(false);
    speaker.source->play();
    // Activated again before the check, because an inactive object reports not playing in any
    // case. Only now does a false answer show that play() was refused and not merely held back.
    speaker.object->setActive(true);
    EXPECT_FALSE(speaker.source->isPlaying());
    // One line for the disabled source and one for the inactive object, both with the same
    // wording.
    EXPECT_EQ(Log::count("Cannot play a disabled audio source on \"Speaker\""), 2u);
}

// No frame runs between the calls, so the clip started first still has its full second left when
// the two refused calls are made.
TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndKeepsWhatPlays) {
    speaker.source->play();
    speaker.source->clip = nullptr;
    speaker.source->play();
    speaker.source->playOneShot(nullptr);
    EXPECT_TRUE(speaker.source->isPlaying());
    EXPECT_TRUE(Log::contains("Audio source on \"Speaker\" has no clip to play"));
    EXPECT_TRUE(Log::contains("Audio source on \"Speaker\" was given no clip to play once"));
}

TEST_F(AudioSourceTest, EmptyClipNeverPlays) {
    speaker.source->clip = std::make_shared<AudioClip>("empty", std::vector<std::int16_t>{}, 22050);
    // With looping on as well, a clip of no length must neither start nor repeat.
    speaker.source->loop = true;
    speaker.source->play();
    EXPECT_FALSE(speaker.source->isPlaying());
}

TEST_F(AudioSourceTest, OutputVolumeFollowsVolumeMuteAndState) {
    auto& s = *speaker.source;
    // Volumes outside 0 to 1 are pinned, so 2 reads as 1 and -1 as 0. The source is never played
    // here: the output volume depends on its settings and state alone.
    const std::vector<std::pair<std::function<void()>, float>> cases = {
        {[&] { s.volume = 0.35f; }, 0.35f}, {[&] { s.volume = 2; }, 1},
        {[&] { s.volume = -1; }, 0},        {[&] { s.mute = true; }, 0},
        {[&] { s.setEnabled(false); }, 0},  {[&] { speaker.object->setActive(false); }, 0},
    };
    // Everything a case can change is put back first, otherwise the mute of the fourth case would
    // also silence the ones after it and hide what they test.
    for (size_t i = 0; i < cases.size(); ++i) {
        s.volume = 1;
        s.mute = false;
        s.setEnabled(true);
        speaker.object->setActive(true);
        cases[i].first();
        EXPECT_FLOAT_EQ(s.outputVolume(), cases[i].second) << "case " << i;
    }
}

TEST_F(AudioSourceTest, ListenerVolumeIsPinnedToUnitRange) {
    // Naming the type of the first pair lets the others be written as bare braces.
    for (auto [set, read] : {std::pair{0.5f, 0.5f}, {2.0f, 1.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}}) {
        AudioListener::setVolume(set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), read) << set;
    }
}

} // namespace
