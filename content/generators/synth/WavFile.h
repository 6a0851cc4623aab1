#pragma once

#include "content/generators/synth/Signal.h"

#include <string>

namespace synth {

// Writes 16-bit PCM, mono, kSampleRate. Samples are clamped to [-1, 1]. False when the file cannot be
// written.
bool writeWav(const std::string& path, const Signal& signal);

} // namespace synth
