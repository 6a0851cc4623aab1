#pragma once

#include "engine/core/Math.h"

// Where things stand on the match pitch (world units; the pitch lies in the x-y plane).
namespace pitch {

inline constexpr float goalLineX = 15.7f;    // goal mouths at x = -15.7 and x = +15.7
inline constexpr float goalMouthLow = -4.2f; // goal mouth spans y from here ...
inline constexpr float goalMouthHigh = 2.7f; // ... to here
inline constexpr float centreY = -0.75f;     // middle of the goal mouths
inline constexpr float halfLength = 15.7f;
inline constexpr float touchTop = 8.3f; // the ball is pushed back beyond the touch lines
inline constexpr float touchBottom = -9.6f;
inline constexpr float middleY = (touchTop + touchBottom) / 2;
inline constexpr float unitDepth = -0.5f; // units and ball
inline constexpr float hudDepth = -1.5f;  // clock, score and bars float over the pitch
inline constexpr eng::Vec3 cameraPosition{0, 0.1f, -19.9f};
inline constexpr float cameraFieldOfView = 60;

} // namespace pitch
