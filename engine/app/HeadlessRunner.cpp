#include "engine/app/HeadlessRunner.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <cmath>

namespace eng {

long long HeadlessRunner::run(Engine& engine, const InputSource& input, const Limits& limits) {
    double limit = limits.seconds.value_or(limits.safetySeconds);
    auto frames = static_cast<long long>(std::llround(limit / kFrameSeconds));
    long long done = 0;
    for (; done < frames && !engine.quitRequested(); ++done) {
        std::vector<InputEvent> events;
        if (input) {
            events = input(Time::unscaledTime() + kFrameSeconds);
        }
        engine.runFrame(kFrameSeconds, events);
        if (limits.stopWhen && limits.stopWhen()) {
            return done + 1;
        }
    }
    if (!limits.seconds && done >= frames) {
        Log::warning("Headless run stopped at its safety limit without finishing");
    }
    return done;
}

} // namespace eng
