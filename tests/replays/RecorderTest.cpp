#include "engine/replay/Recorder.h"

#include "engine/app/Engine.h"

#include <gtest/gtest.h>

namespace {

// Frames alike are kept as runs, but a frame a service wrote to stands alone: the run it joined
// gives it back, and the next frame starts a run of its own.
TEST(RecorderTest, AFrameAServiceWroteToStandsOutsideEveryRun) {
    eng::Engine engine;
    eng::Recorder recorder;
    recorder.begin(engine, "0.1", "Game-c#", 7, {});
    auto write = [&](int value) {
        recorder.note("room", [value](nlohmann::json& record) { record["clock"].push_back(value); });
    };
    write(1); // before the first frame: the start's
    for (int i = 0; i < 3; ++i) {
        recorder.frame(0.5f, {});
    }
    write(2);
    write(3);
    recorder.frame(0.5f, {});
    recorder.frame(0.5f, {});
    const eng::Recording recording = recorder.finish({});
    EXPECT_EQ(recording.services, (nlohmann::json{{"room", {{"clock", {1}}}}}));
    ASSERT_EQ(recording.frames.size(), 3u);
    EXPECT_EQ(recording.frames[0].repeat, 2);
    EXPECT_TRUE(recording.frames[0].services.empty());
    EXPECT_EQ(recording.frames[1].repeat, 1);
    EXPECT_EQ(recording.frames[1].services, (nlohmann::json{{"room", {{"clock", {2, 3}}}}}));
    EXPECT_EQ(recording.frames[2].repeat, 2);
    EXPECT_EQ(recording.frameCount(), 5);
}

} // namespace
