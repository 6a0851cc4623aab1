/*
 * Draws the hub's three tile pictures, each from a function that gives a colour and an opacity for
 * a point, with v growing downwards. The first shape that claims a point returns, so shapes are
 * tested from front to back and moving a test changes what covers what. Each picture is painted on
 * its first request and kept in a static, and later calls return the same texture.
 */
#include "game/scenes/ShopHubArt.h"

#include "engine/render/Texture.h"
#include "game/scenes/IconArt.h"

#include <algorithm>
#include <array>
#include <cmath>

using eng::Vec3;
using iconart::Sample;

namespace shophubart {
namespace {

const Vec3 kWhite{0.96f, 0.97f, 0.98f}, kInk{0.06f, 0.08f, 0.1f};

// Signed distance to a circle: negative inside, zero on it, positive outside. Taking the absolute
// value turns it into a line, and a radius of 0 gives the plain distance to the centre.
float ring(float u, float v, float cx, float cy, float radius) {
    return std::hypot(u - cx, v - cy) - radius;
}

} // namespace

std::shared_ptr<eng::Texture> formations() {
    static auto made = iconart::paint("shop-formations", 100, 110, [](float u, float v) -> Sample {
        // the pieces of a 1-2-2, the keeper at the bottom
        static constexpr std::array<std::array<float, 2>, 5> pieces{
            {{0.5f, 0.86f}, {0.28f, 0.64f}, {0.72f, 0.64f}, {0.33f, 0.34f}, {0.67f, 0.34f}}};
        for (const auto& p : pieces) {
            const float d = ring(u, v, p[0], p[1], 0.075f);
            if (d < 0) {
                // The outer 0.02 is the outline. Inside it the brightness falls from 1.1 at the
                // top of the piece towards 0.7 at the bottom, which makes it look round.
                return {d > -0.02f ? kInk
                                   : Vec3{0.95f, 0.78f, 0.2f} * (1.1f - 0.4f * (v - p[1] + 0.075f) / 0.15f),
                        1};
            }
        }
        const float edge = iconart::roundedBox(u, v, 0.5f, 0.5f, 0.42f, 0.45f, 0.02f);
        const bool line = std::abs(edge) < 0.012f || std::abs(v - 0.5f) < 0.006f ||
                          std::abs(ring(u, v, 0.5f, 0.5f, 0.12f)) < 0.006f ||
                          std::abs(iconart::roundedBox(u, v, 0.5f, 0.95f, 0.18f, 0.1f, 0)) < 0.006f;
        // The grass runs 0.05 past the touchline before the picture turns transparent.
        if (edge > 0.05f) {
            return {{}, 0};
        }
        // The second test stops the halfway line and the box, which reaches below the pitch, from
        // running on into the grass margin.
        if (line && edge < 0.012f) {
            return {kWhite, 1};
        }
        const bool stripe = static_cast<int>(v * 10) % 2 == 0;
        return {stripe ? Vec3{0.16f, 0.5f, 0.26f} : Vec3{0.2f, 0.58f, 0.3f}, 1};
    });
    return made;
}

std::shared_ptr<eng::Texture> teams() {
    static auto made = iconart::paint("shop-teams", 100, 110, [](float u, float v) -> Sample {
        const float body = iconart::roundedBox(u, v, 0.5f, 0.58f, 0.25f, 0.34f, 0.04f);
        // sleeves slope down and out from the shoulders
        const float slope = (u < 0.5f ? -1.0f : 1.0f);
        // Multiplying by the slope folds the left half onto the right, so one box at 0.8 makes
        // both sleeves. The last term shifts it outwards with depth: at v = 0.4 its centre is at
        // 0.85.
        const float sleeve = iconart::roundedBox((u - 0.5f) * slope + 0.5f - (v - 0.3f) * 0.5f, v, 0.8f,
                                                 0.34f, 0.1f, 0.11f, 0.03f);
        const float collar = ring(u, v, 0.5f, 0.22f, 0.1f);
        // The smaller of two signed distances joins both shapes, so no outline is drawn where
        // sleeve and body overlap.
        const float shirt = std::min(body, sleeve);
        // The neck is cut out just above v = 0.26; without that limit the circle would make a hole
        // in the chest.
        if (shirt > 0 || (collar < 0 && v < 0.26f)) {
            return {{}, 0};
        }
        if (shirt > -0.02f || std::abs(collar) < 0.02f) {
            return {kInk, 1};
        }
        if (sleeve < 0 && body >= 0 && v > 0.38f) {
            return {kWhite, 1}; // the cuffs
        }
        const bool stripe = static_cast<int>((u - 0.25f) * 10) % 2 == 0;
        // Full brightness down to v = 0.3, then darker: 0.825 at v = 0.65 and 0.65 at the very
        // bottom.
        const float shade = 1 - 0.35f * std::clamp((v - 0.3f) / 0.7f, 0.0f, 1.0f);
        return {(stripe ? Vec3{0.15f, 0.45f, 0.85f} : kWhite) * shade, 1};
    });
    return made;
}

std::shared_ptr<eng::Texture> stadiums() {
    static auto made = iconart::paint("shop-stadiums", 100, 110, [](float u, float v) -> Sample {
        // floodlights: two masts with a glowing head each
        for (float x : {0.14f, 0.86f}) {
            const float head = iconart::roundedBox(u, v, x, 0.16f, 0.08f, 0.05f, 0.01f);
            if (head < 0) {
                return {Vec3{1, 0.97f, 0.8f}, 1};
            }
            if (std::abs(u - x) < 0.012f && v > 0.16f && v < 0.62f) {
                return {Vec3{0.55f, 0.58f, 0.62f}, 1};
            }
        }
        // three tiers of stands, each wider than the one above
        for (int tier = 0; tier < 3; ++tier) {
            // The tiers start at 0.36, 0.45 and 0.54, each 0.09 high, so the last one ends at
            // 0.63, where the pitch begins. Changing one of these numbers means changing the
            // others.
            const float top = 0.36f + 0.09f * static_cast<float>(tier);
            const float half = 0.3f + 0.07f * static_cast<float>(tier);
            if (v >= top && v < top + 0.09f && std::abs(u - 0.5f) < half) {
                // Both the column and the row must be even, so one cell in four is a coloured
                // seat.
                const bool seat = static_cast<int>(u * 40) % 2 == 0 && static_cast<int>(v * 60) % 2 == 0;
                const Vec3 colours[3] = {{0.75f, 0.2f, 0.2f}, {0.95f, 0.75f, 0.2f}, {0.2f, 0.4f, 0.8f}};
                return {seat ? colours[tier] : Vec3{0.3f, 0.32f, 0.36f}, 1};
            }
        }
        if (v >= 0.63f) {
            const float lines = std::abs(v - 0.8f) < 0.006f || std::abs(u - 0.5f) < 0.004f ? 1.0f : 0.0f;
            const bool stripe = static_cast<int>(u * 12) % 2 == 0;
            const Vec3 grass = stripe ? Vec3{0.17f, 0.52f, 0.27f} : Vec3{0.21f, 0.6f, 0.31f};
            return {Vec3::lerp(grass, kWhite, lines), 1};
        }
        // the sky, lighter near the horizon, glowing around the lights
        const float glow =
            std::max(0.0f, 0.3f - std::min(ring(u, v, 0.14f, 0.16f, 0), ring(u, v, 0.86f, 0.16f, 0)));
        return {Vec3::lerp(Vec3{0.05f, 0.08f, 0.2f}, Vec3{0.3f, 0.25f, 0.45f}, v / 0.63f) +
                    Vec3{0.6f, 0.55f, 0.3f} * glow,
                1};
    });
    return made;
}

} // namespace shophubart
