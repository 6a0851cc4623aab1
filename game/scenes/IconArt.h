#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace eng {
class Texture;
}

// Small pictures the scenes share, drawn once per process, and the way they are drawn.
namespace iconart {

struct Sample {
    eng::Vec3 colour; // 0..1
    float alpha;
};

// A picture painted when first drawn from `at(u, v)` (u right, v down, both 0..1); each pixel
// averages 3 x 3 samples, so edges come out smooth.
std::shared_ptr<eng::Texture> paint(const char* name, int width, int height,
                                    std::function<Sample(float, float)> at);

// Signed distance from (u, v) to a box centred at (cx, cy) with half sizes hx, hy and corners
// rounded by r: negative inside.
float roundedBox(float u, float v, float cx, float cy, float hx, float hy, float r);

// A gold padlock with a steel shackle and a dark keyhole, on a clear background.
std::shared_ptr<eng::Texture> padlock();
// A green tick in a white ring.
std::shared_ptr<eng::Texture> tick();
// The face of a big call-to-action button: a green gradient with a lighter top edge, drawn white so
// its material colour can dim it.
std::shared_ptr<eng::Texture> goButtonFace();

} // namespace iconart
