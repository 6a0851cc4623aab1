#pragma once

#include <algorithm>

namespace eng {

// Volumes and scales are fractions of full output; anything outside 0..1 (or NaN) is pinned to it.
inline float unitVolume(float volume) {
    return volume > 0 ? std::min(volume, 1.0f) : 0.0f;
}

} // namespace eng
