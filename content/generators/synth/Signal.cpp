/*
 * Basic operations on sample buffers: making silence, mixing, levelling and fading. Times in
 * seconds become sample positions through sampleCount(), so rounding and the treatment of negative
 * times are the same wherever it is used.
 */
#include "content/generators/synth/Signal.h"

#include <algorithm>
#include <cmath>

namespace synth {

int sampleCount(float seconds) {
    // Rounds to the nearest sample, so 0.5 s gives 22050; a negative time gives 0.
    return std::max(0, static_cast<int>(std::lround(seconds * kSampleRate)));
}

Signal silence(float seconds) {
    return Signal(static_cast<size_t>(sampleCount(seconds)), 0.0f);
}

void mixInto(Signal& target, const Signal& source, float atSeconds, float gain) {
    size_t offset = static_cast<size_t>(sampleCount(atSeconds));
    // `source` must not be `target` itself, because growing one would lengthen the other.
    if (target.size() < offset + source.size()) {
        target.resize(offset + source.size(), 0.0f);
    }
    for (size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += source[i] * gain;
    }
}

float peak(const Signal& signal) {
    float largest = 0.0f;
    for (float s : signal) {
        largest = std::max(largest, std::fabs(s));
    }
    return largest;
}

void normalize(Signal& signal, float targetPeak) {
    float largest = peak(signal);
    if (largest <= 0.0f) {
        return;
    }
    float scale = targetPeak / largest;
    for (float& s : signal) {
        s *= scale;
    }
}

void fadeEdges(Signal& signal, float inSeconds, float outSeconds) {
    size_t n = signal.size();
    // Limited to the signal's length; a count of 0 skips its loop, and with it the division. Four
    // samples fade in as 0, 0.25, 0.5, 0.75.
    size_t in = std::min(n, static_cast<size_t>(sampleCount(inSeconds)));
    size_t out = std::min(n, static_cast<size_t>(sampleCount(outSeconds)));
    for (size_t i = 0; i < in; ++i) {
        signal[i] *= static_cast<float>(i) / static_cast<float>(in);
    }
    for (size_t i = 0; i < out; ++i) {
        signal[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

float decay(float seconds, float tau) {
    return std::exp(-seconds / tau);
}

} // namespace synth
