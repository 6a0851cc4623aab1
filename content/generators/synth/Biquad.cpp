/*
 * Turns a frequency and a q into the coefficients that process() applies to each sample. The
 * static makers start from a filter with empty history and call the matching setter. A setter
 * replaces coefficients only and keeps the past samples, so a running filter can be retuned
 * without restarting. q divides in each shape, so it must be positive.
 */
#include "content/generators/synth/Biquad.h"

#include "content/generators/synth/Signal.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Keeps the corner safely below Nyquist so sweeping filters stay stable.
float omega(float hz) {
    return kTwoPi * std::clamp(hz, 10.0f, 0.45f * kSampleRate) / kSampleRate;
}

} // namespace

Biquad Biquad::lowPass(float hz, float q) {
    Biquad f;
    f.setLowPass(hz, q);
    return f;
}

Biquad Biquad::highPass(float hz, float q) {
    Biquad f;
    f.setHighPass(hz, q);
    return f;
}

Biquad Biquad::bandPass(float hz, float q) {
    Biquad f;
    f.setBandPass(hz, q);
    return f;
}

void Biquad::setLowPass(float hz, float q) {
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setHighPass(float hz, float q) {
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::setBandPass(float hz, float q) {
    float w = omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    // Dividing through by a0 makes the leading feedback coefficient 1, which is why process()
    // needs no division.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

} // namespace synth
