#pragma once

#include "engine/core/Math.h"

// Where things stand on the match pitch (world units; the pitch lies in the x-y plane).
namespace pitch {

inline constexpr float goalLineX = 15.7f;    // goal mouths at x = -15.7 and x = +15.7
inline constexpr float goalMouthLow = -4.2f; // goal mouth spans y from here ...
inline constexpr float goalMouthHigh = 2.7f; // ... to here
inline constexpr float centreY = -0.75f;     // middle of the mouths and of the pitch
inline constexpr float halfLength = 15.7f;
inline constexpr float halfWidth = 7.9f;  // touch lines at centreY +- halfWidth
inline constexpr float unitDepth = -0.5f; // units and ball
inline constexpr float hudDepth = -1.5f;  // clock, score and bars float over the pitch
inline constexpr eng::Vec3 cameraPosition{0, -0.1f, -18.5f};
inline constexpr float cameraFieldOfView = 60;

} // namespace pitch
