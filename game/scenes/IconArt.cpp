/*
 * Draws small textures from formulas instead of image files. Each picture is a function from a
 * point (u, v) to a colour and alpha; paint wraps it in a generator that the texture runs to get
 * its pixels. Each picture function keeps its texture in a static local, so its callers share one
 * object.
 */
#include "game/scenes/IconArt.h"

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using eng::Vec3;

namespace iconart {

std::shared_ptr<eng::Texture> paint(const char* name, int width, int height,
                                    std::function<Sample(float, float)> at) {
    // The generator outlives this call, so it takes copies of the sizes and moves the sampler in;
    // references to the parameters would dangle by the time the pixels are wanted.
    return std::make_shared<eng::Texture>(
        [width, height, at = std::move(at)] {
            eng::Image image(width, height);
            constexpr int kSamples = 3;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    Vec3 sum{};
                    float alpha = 0;
                    for (int sy = 0; sy < kSamples; ++sy) {
                        for (int sx = 0; sx < kSamples; ++sx) {
                            float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                      static_cast<float>(width);
                            float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                      static_cast<float>(height);
                            Sample s = at(u, v);
                            // Colours are weighted by alpha so that clear samples, which are black
                            // here, do not darken the edges. With 3 white opaque samples out of 9,
                            // sum and alpha are both 3: the colour stays white and the pixel's
                            // alpha becomes 3/9.
                            sum += s.colour * s.alpha;
                            alpha += s.alpha;
                        }
                    }
                    std::uint8_t* p = image.pixel(x, y);
                    // A fully clear pixel has alpha 0 and would divide by zero, so it becomes
                    // black.
                    Vec3 c = alpha > 0 ? sum / alpha : Vec3{};
                    p[0] = static_cast<std::uint8_t>(std::clamp(c.x, 0.0f, 1.0f) * 255);
                    p[1] = static_cast<std::uint8_t>(std::clamp(c.y, 0.0f, 1.0f) * 255);
                    p[2] = static_cast<std::uint8_t>(std::clamp(c.z, 0.0f, 1.0f) * 255);
                    p[3] = static_cast<std::uint8_t>(std::clamp(alpha / (kSamples * kSamples), 0.0f, 1.0f) *
                                                     255);
                }
            }
            return image;
        },
        name);
}

float roundedBox(float u, float v, float cx, float cy, float hx, float hy, float r) {
    // Measures from a box shrunk by r, then takes r off again to round the corners; r should not
    // exceed hx or hy. At the centre of the padlock's body qx is -0.29 and qy -0.19, giving -0.19
    // - 0.07 = -0.26, the distance to the nearest edge.
    float qx = std::abs(u - cx) - hx + r, qy = std::abs(v - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<eng::Texture> padlock() {
    static auto made = paint("padlock", 96, 112, [](float u, float v) -> Sample {
        const Vec3 gold{0.98f, 0.78f, 0.2f}, goldDark{0.72f, 0.5f, 0.08f}, steel{0.82f, 0.84f, 0.88f},
            outline{0.1f, 0.09f, 0.08f};
        float body = roundedBox(u, v, 0.5f, 0.68f, 0.36f, 0.26f, 0.07f);
        // the shackle: a ring's upper half above the body
        float ring = std::abs(std::hypot(u - 0.5f, (v - 0.4f) * 1.0f) - 0.22f) - 0.055f;
        // Below v 0.45 the ring is kept where it is more than 0.15 from the middle, which leaves
        // two legs. The body starts at v 0.42 and is tested first, so the legs run behind it.
        float shackle = v < 0.45f ? ring : std::max(ring, std::abs(u - 0.5f) > 0.15f ? -1.0f : 1.0f);
        float hole = std::min(std::hypot(u - 0.5f, v - 0.63f) - 0.065f,
                              roundedBox(u, v, 0.5f, 0.74f, 0.025f, 0.08f, 0.02f));
        if (body < 0) {
            if (body > -0.035f) {
                return {outline, 1};
            }
            if (hole < 0) {
                return {outline, 1};
            }
            float shine = v < 0.55f ? 1.0f : 0.0f;
            return {Vec3::lerp(gold, goldDark, std::clamp((v - 0.45f) / 0.5f, 0.0f, 1.0f)) +
                        Vec3{0.1f, 0.1f, 0.1f} * shine,
                    1};
        }
        if (shackle < 0) {
            return {shackle > -0.025f ? outline : steel, 1};
        }
        return {{0, 0, 0}, 0};
    });
    return made;
}

std::shared_ptr<eng::Texture> tick() {
    static auto made = paint("tick", 64, 64, [](float u, float v) -> Sample {
        float r = std::hypot(u - 0.5f, v - 0.5f);
        auto segment = [&](float ax, float ay, float bx, float by) {
            float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
            // Clamping t to 0..1 keeps the nearest point on the stroke itself, which rounds its
            // ends. The two end points must differ, or the division is by zero.
            float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(px - dx * t, py - dy * t);
        };
        float mark = std::min(segment(0.28f, 0.52f, 0.44f, 0.68f), segment(0.44f, 0.68f, 0.74f, 0.32f));
        // The mark is tested first so that it lies over the white disc; the disc ends at 0.46 and
        // a thin green rim fills up to 0.5.
        if (mark < 0.07f) {
            return {{0.18f, 0.7f, 0.32f}, 1};
        }
        if (r < 0.46f) {
            return {{1, 1, 1}, 1};
        }
        if (r < 0.5f) {
            return {{0.18f, 0.7f, 0.32f}, 1};
        }
        return {{0, 0, 0}, 0};
    });
    return made;
}

std::shared_ptr<eng::Texture> goButtonFace() {
    static auto made = paint("go-button", 64, 24, [](float u, float v) -> Sample {
        (void)u;
        Vec3 top{0.36f, 0.8f, 0.46f}, bottom{0.13f, 0.5f, 0.26f};
        Vec3 c = Vec3::lerp(top, bottom, v);
        if (v < 0.12f) {
            c = c + Vec3{0.15f, 0.15f, 0.15f};
        }
        return {c, 1};
    });
    return made;
}

} // namespace iconart
