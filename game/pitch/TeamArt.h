#pragma once

#include <cstddef> // engine/core/Image.h uses size_t without including it

#include "engine/core/Image.h"
#include "engine/core/Math.h"

// Colours of a team's figures, each channel 0..1.
struct TeamKit {
    eng::Vec3 shirt;
    eng::Vec3 shorts;
    eng::Vec3 socks;
};

// The generated look of the teams and their figures: a flag for every team of the catalogue, the kit
// derived from it, and the skin and hair palettes that random faces are drawn from. Pure functions:
// the same arguments always give the same pixels.
class TeamArt {
  public:
    static constexpr int teamCount = 46;

    // The flag of team `teamId` (0..teamCount-1), anti-aliased, fully opaque. Any other id gets a plain
    // grey flag; a width or height below 1 gives an empty image.
    static eng::Image flag(int teamId, int width, int height);
    // Shirt, shorts and socks in the flag's colours, the most prominent colour on the shirt.
    static TeamKit kit(int teamId);

    // Skin tones and hair colours; an index outside 0..count-1 wraps around, so any random draw is valid.
    static int faceColourCount();
    static eng::Vec3 faceColour(int index);
    static int hairColourCount();
    static eng::Vec3 hairColour(int index);
};
