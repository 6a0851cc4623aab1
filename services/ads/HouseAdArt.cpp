/*
 * Paints the adverts' four pictures in code, pixel by pixel, with no image files. The painters
 * sample at pixel centres, turn the distance to a shape into a soft coverage, blend colours by it
 * and store the result as RGBA bytes. Each public function makes its texture on the first call and
 * returns that same shared texture afterwards, with the painter handed over as a callback.
 */
#include "services/ads/HouseAdArt.h"

#include "engine/core/Image.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace houseadart {
namespace {

struct Rgb {
    float r, g, b;
};

// A t of 0 gives a and 1 gives b. It is not clamped here, so callers keep it in range.
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Clamping comes before the cast because converting an out-of-range float to a byte is undefined.
// The cast truncates, so 0.5 is stored as 127. The position is not checked.
void put(eng::Image& image, int x, int y, Rgb c, float alpha = 1) {
    auto* p = image.pixel(x, y);
    p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
    p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
    p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
    p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255);
}

// Coverage of a round edge at distance d from the centre of a circle of radius r, one pixel soft.
float coverage(float d, float r) {
    // With r = 10, a distance of 9.5 gives 1, 10 gives 0.5 and 10.5 gives 0.
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

// Distance from (x, y) to the segment a-b.
float toSegment(float x, float y, eng::Vec2 a, eng::Vec2 b) {
    const eng::Vec2 ab{b.x - a.x, b.y - a.y};
    // The clamp makes points beyond an end measure to that end: from (13, 4) to the segment (0,
    // 0)-(10, 0), t is 1.3, becomes 1, and the distance is 5. The ends must differ, since the
    // squared length is the divisor.
    const float t =
        std::clamp(((x - a.x) * ab.x + (y - a.y) * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return std::hypot(x - (a.x + ab.x * t), y - (a.y + ab.y * t));
}

eng::Image paintBall(int size) {
    eng::Image image(size, size);
    const float c = static_cast<float>(size) / 2;
    // The spare pixel leaves room for the soft edge: at size 96 the radius is 47 and coverage
    // reaches 0 at 47.5, inside the half width of 48.
    const float r = c - 1;
    // a pentagon patch in the middle and five around it, as a ball seen face on
    std::vector<eng::Vec2> patches{{c, c}};
    for (int i = 0; i < 5; ++i) {
        // Steps of a fifth of a turn, starting a quarter turn back, so the first patch sits
        // straight above the centre, as y grows downwards.
        const float angle = static_cast<float>(i) * 1.2566f - 1.5708f;
        patches.push_back({c + std::cos(angle) * r * 0.78f, c + std::sin(angle) * r * 0.78f});
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float d = std::hypot(fx - c, fy - c);
            float patch = 0;
            for (auto p : patches) {
                // Taking the largest coverage, not the sum, keeps the blend within 0 to 1 where
                // patches meet.
                patch = std::max(patch, coverage(std::hypot(fx - p.x, fy - p.y), r * 0.24f));
            }
            // Full white up to the diagonal through the centre, then darker towards the lower
            // right, reaching about 0.75 at the ball's rim.
            const float shade = 1 - 0.35f * std::clamp((fx + fy - 2 * c) / (2 * r), 0.0f, 1.0f);
            const Rgb white{shade, shade, shade};
            put(image, x, y, mix(white, {0.08f, 0.08f, 0.1f}, patch), coverage(d, r));
        }
    }
    return image;
}

eng::Image paintPitch(int w, int h) {
    eng::Image image(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // At height 360 the lines are 2.88 pixels thick; the minimum of 1.5 takes over below a height
    // of about 188.
    const float margin = fh * 0.08f, line = std::max(1.5f, fh * 0.008f);
    const float left = margin, right = fw - margin, top = margin, bottom = fh - margin;
    const float midX = fw / 2, midY = fh / 2;
    // The border, the halfway line and three sides of each box; the border itself closes the box.
    const std::vector<std::pair<eng::Vec2, eng::Vec2>> lines{
        {{left, top}, {right, top}},
        {{left, bottom}, {right, bottom}},
        {{left, top}, {left, bottom}},
        {{right, top}, {right, bottom}},
        {{midX, top}, {midX, bottom}},
        {{left, midY - fh * 0.22f}, {left + fw * 0.14f, midY - fh * 0.22f}},
        {{left, midY + fh * 0.22f}, {left + fw * 0.14f, midY + fh * 0.22f}},
        {{left + fw * 0.14f, midY - fh * 0.22f}, {left + fw * 0.14f, midY + fh * 0.22f}},
        {{right, midY - fh * 0.22f}, {right - fw * 0.14f, midY - fh * 0.22f}},
        {{right, midY + fh * 0.22f}, {right - fw * 0.14f, midY + fh * 0.22f}},
        {{right - fw * 0.14f, midY - fh * 0.22f}, {right - fw * 0.14f, midY + fh * 0.22f}}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Twelve stripes, each about 53 pixels wide at width 640: x = 60 falls in stripe 1,
            // the darker green.
            const bool stripe = static_cast<int>(fx / (fw / 12)) % 2 == 0;
            Rgb grass = stripe ? Rgb{0.16f, 0.52f, 0.22f} : Rgb{0.13f, 0.45f, 0.19f};
            float chalk = 0;
            for (const auto& [a, b] : lines) {
                chalk = std::max(chalk, coverage(toSegment(fx, fy, a, b), line / 2));
            }
            // The absolute difference from the radius turns the disc test into a ring, chalked on
            // both sides of the circle.
            chalk =
                std::max(chalk, coverage(std::abs(std::hypot(fx - midX, fy - midY) - fh * 0.16f), line / 2));
            put(image, x, y, mix(grass, {0.95f, 0.97f, 0.95f}, chalk));
        }
    }
    return image;
}

eng::Image paintPoster(int w, int h) {
    eng::Image image(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // At height 360 this is 208.8, so rows 0 to 208 show sky and stand and the rest the pitch.
    const float horizon = fh * 0.58f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            Rgb c;
            if (fy < horizon) {
                // dusk sky, a stand's dark rim with floodlights on it
                c = mix({0.10f, 0.12f, 0.34f}, {0.86f, 0.42f, 0.26f}, fy / horizon);
                const float rim = horizon - fh * 0.1f;
                if (fy > rim) {
                    c = mix({0.09f, 0.09f, 0.13f}, {0.2f, 0.2f, 0.26f}, (fy - rim) / (horizon - rim));
                    // Blocks of 5 by 4 pixels; every seventh in a row is lit, and each row down
                    // shifts the pattern one block left.
                    const bool seat = (static_cast<int>(fx) / 5 + static_cast<int>(fy) / 4) % 7 == 0;
                    c = seat ? mix(c, {0.9f, 0.8f, 0.5f}, 0.5f) : c;
                }
                for (float lamp : {0.12f, 0.88f}) {
                    // Drawn after the stand so the glow lies over it too. At height 360 it falls
                    // to 1/e every 18 pixels; the factor 1.6 with the clamp gives a solid core of
                    // about 8 pixels.
                    const float glow = std::exp(-std::hypot(fx - fw * lamp, fy - fh * 0.16f) / (fh * 0.05f));
                    c = mix(c, {1, 0.97f, 0.85f}, std::clamp(glow * 1.6f, 0.0f, 1.0f));
                }
            } else {
                // the pitch in perspective: stripes narrowing towards the stand
                const float depth = (fy - horizon) / (fh - horizon);
                // The divisor grows from 35% of the width at the horizon to all of it at the
                // bottom, so at width 640 a stripe widens from about 37 to 107 pixels.
                const float u = (fx - fw / 2) / (fw * (0.35f + 0.65f * depth));
                // The offset keeps the stripe number positive, as u * 6 goes no lower than about
                // -8.6. Being even, it leaves the order of the greens alone.
                const bool stripe = static_cast<int>(std::floor(u * 6 + 100)) % 2 == 0;
                c = stripe ? Rgb{0.17f, 0.55f, 0.23f} : Rgb{0.13f, 0.46f, 0.19f};
                c = mix(c, {0.05f, 0.1f, 0.06f}, 0.4f * (1 - depth));
            }
            put(image, x, y, c);
        }
    }
    return image;
}

eng::Image paintDisc(int size) {
    eng::Image image(size, size);
    const float c = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            // The colour is white throughout, even outside the disc; only alpha draws the shape.
            put(image, x, y, {1, 1, 1}, coverage(d, c - 1));
        }
    }
    return image;
}

} // namespace

std::shared_ptr<eng::Texture> disc() {
    static auto texture = std::make_shared<eng::Texture>([] { return paintDisc(64); }, "house-ad-disc");
    return texture;
}

std::shared_ptr<eng::Texture> ball() {
    static auto texture = std::make_shared<eng::Texture>([] { return paintBall(96); }, "house-ad-ball");
    return texture;
}

std::shared_ptr<eng::Texture> pitch() {
    static auto texture =
        std::make_shared<eng::Texture>([] { return paintPitch(640, 360); }, "house-ad-pitch");
    return texture;
}

std::shared_ptr<eng::Texture> poster() {
    static auto texture =
        std::make_shared<eng::Texture>([] { return paintPoster(640, 360); }, "house-ad-poster");
    return texture;
}

} // namespace houseadart
