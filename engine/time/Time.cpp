/*
 * Holds the single engine clock, which beginFrame advances once per call and the getters read.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace eng {
namespace {

// The flag sits outside the Snapshot base, so snapshot() leaves it out and restore() leaves it
// unchanged.
struct Clock : Time::Snapshot {
    bool inFixedStep = false;
};

Clock& clock() {
    static Clock c;
    return c;
}

} // namespace

float Time::deltaTime() {
    const auto& c = clock();
    return c.inFixedStep ? c.fixedStep : c.delta;
}
float Time::unscaledDeltaTime() {
    return clock().unscaledDelta;
}
double Time::time() {
    return clock().scaledTime;
}
double Time::unscaledTime() {
    return clock().realTime;
}
float Time::timeScale() {
    return clock().scale;
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, which stops scaled time while unscaled time runs on. The current
    // delta stays as it is until the next beginFrame.
    clock().scale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return clock().fixedStep;
}
void Time::setFixedDeltaTime(float step) {
    clock().fixedStep = std::max(0.0001f, step);
}
int Time::targetFrameRate() {
    return clock().targetFps;
}
void Time::setTargetFrameRate(int framesPerSecond) {
    clock().targetFps = framesPerSecond;
}
long long Time::frameCount() {
    return clock().frames;
}

Time::Snapshot Time::snapshot() {
    return clock();
}

void Time::restore(const Snapshot& snapshot) {
    static_cast<Snapshot&>(clock()) = snapshot;
}

void Time::reset() {
    clock() = Clock{};
}

void Time::beginFrame(float unscaledFrameSeconds) {
    auto& c = clock();
    c.unscaledDelta = std::max(0.0f, unscaledFrameSeconds);
    // The cap applies after scaling: a 0.2 s frame at scale 2 gives 0.4, cut to 0.333, while
    // realTime still gains 0.2.
    c.delta = std::min(c.unscaledDelta * c.scale, kMaximumDeltaTime);
    c.scaledTime += c.delta;
    c.realTime += c.unscaledDelta;
    ++c.frames;
}

void Time::setInFixedStep(bool inside) {
    clock().inFixedStep = inside;
}

} // namespace eng
