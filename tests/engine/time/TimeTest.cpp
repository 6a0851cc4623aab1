/*
 * Runs whole engine frames of chosen length and then reads the static Time values to check the
 * frame clock. A table of cases covers scaling, pausing, capping and the number of fixed steps in
 * a frame, with a fake physics world recording the steps so they can be counted. Separate tests
 * cover the defaults, the order of fixedUpdate and update, and the repeatability of seeded runs.
 * Time's state is static, so each test builds its Engine before it changes a setting.
 */
#include "engine/time/Time.h"
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/app/FakePhysicsWorld.h"
#include "tests/engine/scene/HookRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using eng::Time;

namespace {

constexpr float kFrame = 1.0f / 30;

// The vectors run in parallel: entry i of each expect list belongs to entry i of frames. A new row
// must keep all four the same length, because the test indexes them with the frame number and does
// no bounds check.
struct TimeCase {
    const char* name;
    float timeScale;
    float fixedStep;
    std::vector<float> frames; // unscaled seconds handed to runFrame
    std::vector<int> expectSteps;
    std::vector<float> expectDelta;
    std::vector<float> expectUnscaled;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so a failing case shows its
// name instead of a dump of bytes.
void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<float> kSixFrames(6, kFrame);

// The steps run so far equal the scaled time so far divided by the fixed step, rounded down, and
// the remainder carries over. At 30 frames a second and 0.02 that gives 1.67, 3.33, 5, so 1, 2 and
// 2 new steps. The cap acts after scaling: 0.25 s at double speed is 0.5 s, held to 0.333 s, which
// gives 16 steps, while the unscaled clock still advances by the full 0.25 s.
const TimeCase kTimeCases[] = {
    {"ThirtyFramesASecond",
     1,
     0.02f,
     kSixFrames,
     {1, 2, 2, 1, 2, 2},
     std::vector<float>(6, kFrame),
     std::vector<float>(6, kFrame)},
    {"HalfSpeed",
     0.5f,
     0.02f,
     kSixFrames,
     {0, 1, 1, 1, 1, 1},
     std::vector<float>(6, kFrame / 2),
     std::vector<float>(6, kFrame)},
    {"DoubleSpeed",
     2,
     0.02f,
     {kFrame, kFrame, kFrame},
     {3, 3, 4},
     std::vector<float>(3, 2 * kFrame),
     std::vector<float>(3, kFrame)},
    {"PausedGameStandsStill", 0, 0.02f, kSixFrames, std::vector<int>(6, 0), std::vector<float>(6, 0),
     std::vector<float>(6, kFrame)},
    {"SmallerFixedStep",
     1,
     0.01f,
     {kFrame, kFrame, kFrame},
     {3, 3, 4},
     std::vector<float>(3, kFrame),
     std::vector<float>(3, kFrame)},
    {"LongFrameIsCapped", 1, 0.02f, {0.5f, kFrame}, {16, 2}, {0.333f, kFrame}, {0.5f, kFrame}},
    {"CapLimitsScaledTime", 2, 0.02f, {0.25f, kFrame}, {16, 3}, {0.333f, 2 * kFrame}, {0.25f, kFrame}},
    {"NegativeFrameCountsAsNone", 1, 0.02f, {-1, kFrame}, {0, 1}, {0, kFrame}, {0, kFrame}},
};

class TimeRule : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeRule, FrameClockAndFixedSteps) {
    const TimeCase& c = GetParam();
    eng::Engine engine;
    auto& physics = FakePhysicsWorld::installIn(engine);
    Time::setTimeScale(c.timeScale);
    Time::setFixedDeltaTime(c.fixedStep);
    double time = 0, unscaledTime = 0;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // The fake keeps steps from all earlier frames, so only the growth across runFrame belongs
        // to this frame.
        size_t before = physics.steps.size();
        engine.runFrame(c.frames[i]);
        EXPECT_EQ(static_cast<int>(physics.steps.size() - before), c.expectSteps[i]);
        EXPECT_NEAR(Time::deltaTime(), c.expectDelta[i], 1e-6);
        EXPECT_NEAR(Time::unscaledDeltaTime(), c.expectUnscaled[i], 1e-6);
        time += c.expectDelta[i];
        unscaledTime += c.expectUnscaled[i];
        // The totals get a wider tolerance than the single deltas because rounding error adds up
        // over the frames.
        EXPECT_NEAR(Time::time(), time, 1e-5);
        EXPECT_NEAR(Time::unscaledTime(), unscaledTime, 1e-5);
        EXPECT_EQ(Time::frameCount(), static_cast<long long>(i + 1));
    }
    for (float step : physics.steps) {
        EXPECT_FLOAT_EQ(step, c.fixedStep);
    }
}

INSTANTIATE_TEST_SUITE_P(Time, TimeRule, ::testing::ValuesIn(kTimeCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Time, DefaultsAndSettings) {
    eng::Engine engine;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0);
    Time::setTargetFrameRate(60);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    Time::setTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "time never runs backwards";
    Time::setTimeScale(0.25f);
    engine.runFrame(kFrame);
    EXPECT_NEAR(Time::deltaTime(), kFrame / 4, 1e-7);
}

TEST(Time, FixedUpdateReadsTheFixedStepAndComesBeforeUpdate) {
    eng::Engine engine;
    recorded("Probe", {{"fixedUpdate", [](Recorder&) { note(eng::cat("fixed ", Time::deltaTime())); }},
                       {"update", [](Recorder&) { note(eng::cat("update ", Time::deltaTime())); }}});
    // The first frame is run and thrown away because it holds only one fixed step (0.033 / 0.02).
    // The next two hold two each, which gives the regular pattern expected below.
    engine.runFrame(kFrame);
    hookLog().clear();
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    std::vector<std::string> numbers;
    // The log also holds lines other than the two notes, so only the noted values are kept, in the
    // order they were written.
    for (const auto& line : hookLog()) {
        if (line.rfind("fixed ", 0) == 0 || line.rfind("update ", 0) == 0) {
            numbers.push_back(line);
        }
    }
    const std::string frame = eng::cat("update ", kFrame);
    EXPECT_EQ(numbers, (std::vector<std::string>{"fixed 0.02", "fixed 0.02", frame, "fixed 0.02",
                                                 "fixed 0.02", frame}));
}

// A small simulation driven by time and the random source; its trace must repeat exactly.
std::vector<std::string> headlessTrace(std::uint64_t seed) {
    eng::Engine engine(eng::Engine::Options{seed});
    hookLog().clear();
    recorded("Walker",
             {{"update", [](Recorder& r) {
                   // Both draws come from the shared random source, so their order and number per
                   // frame are part of the trace. An added draw would shift every later value.
                   r.transform().translate({Time::deltaTime() * eng::Random::range(-1.0f, 1.0f), 0, 0});
                   if (eng::Random::range(0, 9) == 0) {
                       note(eng::cat(Time::frameCount(), " ", r.transform().position().x, " ", Time::time()));
                   }
               }}});
    for (int i = 0; i < 90; ++i) {
        engine.runFrame(kFrame);
    }
    std::vector<std::string> trace;
    for (const auto& line : hookLog()) {
        if (line.rfind("Walker.", 0) != 0) {
            trace.push_back(line);
        }
    }
    return trace;
}

TEST(Time, HeadlessRunsWithTheSameSeedRepeat) {
    auto first = headlessTrace(42);
    auto second = headlessTrace(42);
    // A note falls on roughly one frame in ten, so 90 frames give enough lines. Without this check
    // two empty traces would count as equal.
    EXPECT_GT(first.size(), 3u);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, headlessTrace(43));
}

} // namespace
