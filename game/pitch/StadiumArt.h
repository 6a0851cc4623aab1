#pragma once

#include <cstddef> // engine/core/Image.h uses size_t without including it

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/render/MeshLibrary.h"

// Where the dressing goes, in pitch coordinates: the grass picture is centred on the pitch.
struct PitchFrame {
    eng::Vec2 surfaceSize; // world size of the grass picture
    eng::Vec2 pitchHalf;   // half length and half width inside the touch and goal lines
    float boardsHalfX;     // outer faces of the boards around the pitch
    float boardsTop;
    float boardsBottom;
};

// The generated look of the ten stadiums: the grass of each pitch (colours, mowing pattern, painted
// decoration, wear) and the stadium round it (stands, crowd, roof, adverts, floodlights). Pure
// functions: the same arguments always give the same pixels and vertices.
class StadiumArt {
  public:
    static constexpr int stadiumCount = 10;

    // The grass of stadium `stadiumId` over the whole surface; any other id gets plain grass.
    static eng::Image pitchPicture(int stadiumId, const PitchFrame& frame, int width, int height);
    // The sheet the stadium model is painted from: horizontal bands (crowd, seats, roof, adverts,
    // ...) that repeat seamlessly along u.
    static eng::Image standPicture(int stadiumId);
    // A small picture of the stadium for the screens that choose one: the grass with its chalk lines,
    // framed by the stands' crowd and roof colours.
    static eng::Image preview(int stadiumId, const PitchFrame& frame, int width, int height);
    // The stadium round the boards, its texture coordinates on `standPicture`.
    static eng::MeshData stadiumModel(int stadiumId, const PitchFrame& frame);
};
