#pragma once

#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kTwoPi = 6.28318530717958647692f;

// Mono samples at kSampleRate, nominally in [-1, 1].
using Signal = std::vector<float>;

int sampleCount(float seconds);
Signal silence(float seconds);
// Adds `source` times `gain` into `target` starting at `atSeconds`; `target` grows when needed.
void mixInto(Signal& target, const Signal& source, float atSeconds, float gain = 1.0f);
float peak(const Signal& signal);
// Scales so the largest magnitude becomes `targetPeak`; a silent signal stays silent.
void normalize(Signal& signal, float targetPeak);
// Linear ramps at both ends, so a clip never starts or stops with a click.
void fadeEdges(Signal& signal, float inSeconds, float outSeconds);
// A decaying envelope exp(-t / tau) from the first sample.
float decay(float seconds, float tau);

} // namespace synth
