/*
 * Steps the engine through frames of one fixed length until the time limit, a stop condition or a
 * quit request ends the run.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace eng {

long long HeadlessRunner::run(Engine& engine, const InputSource& input, const Limits& limits) {
    double limit = limits.seconds.value_or(limits.safetySeconds);
    // Rounded because kFrameSeconds is a float slightly above 1/30: 2 seconds divide to 59.999997,
    // which truncation would make 59 frames instead of 60.
    auto frames = static_cast<long long>(std::llround(limit / kFrameSeconds));
    long long done = 0;
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    auto frameEnd = Clock::now();
    for (; done < frames && !engine.quitRequested(); ++done) {
        frameEnd += frame;
        if (limits.pacedToRealTime && limits.pacedToRealTime()) {
            std::this_thread::sleep_until(frameEnd);
        } else {
            // Unpaced frames can outrun the real clock; without this reset, pacing that switches
            // on later would sleep off the whole lead.
            frameEnd = Clock::now();
        }
        std::vector<InputEvent> events;
        if (input) {
            events = input(Time::unscaledTime() + kFrameSeconds);
        }
        engine.runFrame(kFrameSeconds, events);
        if (limits.stopWhen && limits.stopWhen()) {
            // The return skips the loop's ++done, so the frame just run is added here.
            return done + 1;
        }
    }
    if (!limits.seconds && done >= frames) {
        Log::warning("Headless run stopped at its safety limit without finishing");
    }
    return done;
}

} // namespace eng
