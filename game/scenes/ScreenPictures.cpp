/*
 * Works out the small pictures of the screens from formulas, pixel by pixel, and wraps them as
 * textures. The avatar, badge, language flag and choice looks are painted during the call, and a
 * new texture is returned each time, so a caller should keep the pointer instead of asking again.
 * The team flags and stadium previews work the other way: their lists are built once and shared,
 * and each texture holds a function that paints it later. Most of the direct pictures go through
 * paint, which turns a colour formula over u and v into an opaque image.
 */
#include "game/scenes/ScreenPictures.h"

#include "engine/core/Image.h"
#include "engine/core/Text.h"
#include "engine/render/Texture.h"
#include "game/pitch/StadiumManager.h"
#include "game/pitch/TeamArt.h"
#include "game/progression/TeamsManager.h"
#include "game/scenes/StadiumBuilder.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace screenpictures {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Fills every pixel from a function of its position (u, v in 0..1, v from the top).
eng::Image paint(int width, int height, const std::function<Rgb(float u, float v)>& colourAt) {
    eng::Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The added 0.5 samples the middle of each pixel, so u and v never reach 0 or 1 and
            // the picture stays symmetric. At width 256 the first column gives u = 0.5 / 256 =
            // 0.00195 and the last 255.5 / 256 = 0.998.
            Rgb c = colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            std::uint8_t* p = image.pixel(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    return image;
}

// Distance from a point to the segment a-b, all in pixels of a w x h picture.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // t is the place along a-b nearest to the point: 0 at a, 1 at b. Clamping it in the next step
    // makes points beyond an end measure to that end, which gives strokes round caps. The divisor
    // is the squared length, so a and b must differ.
    float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    const float ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

} // namespace

std::shared_ptr<eng::Texture> defaultAvatar() {
    constexpr int size = 128;
    eng::Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The head is a circle of radius 24 around (64, 46). The shoulders are a circle of
            // radius 50 centred on row 128, one below the last row, so just its upper half shows,
            // from row 79 down. The tests compare squared distances and need no root.
            float dx = static_cast<float>(x - size / 2), headY = static_cast<float>(y - 46),
                  bodyY = static_cast<float>(y - 128);
            bool head = dx * dx + headY * headY < 24 * 24;
            bool body = dx * dx + bodyY * bodyY < 50 * 50;
            auto* p = image.pixel(x, y);
            p[0] = head || body ? 200 : 60;
            p[1] = head || body ? 208 : 76;
            p[2] = head || body ? 220 : 98;
            p[3] = 255;
        }
    }
    return std::make_shared<eng::Texture>(std::move(image), "defaultAvatar");
}

std::shared_ptr<eng::Texture> gameBadge() {
    constexpr Rgb gold{255, 200, 40}, rim{120, 84, 10}, field{22, 40, 70}, white{242, 244, 248},
        patch{28, 30, 36};
    return std::make_shared<eng::Texture>(
        paint(256, 256,
              [=](float u, float v) {
                  const float x = u - 0.5f, y = v - 0.5f;
                  const float r = std::sqrt(x * x + y * y);
                  // The radius is tested from the outside inwards, and each return leaves a
                  // smaller disc for the tests below, so their order matters. The corners of the
                  // square lie beyond 0.47 too and come out in the rim colour, not transparent.
                  if (r > 0.47f) {
                      return rim;
                  }
                  if (r > 0.41f) {
                      return gold;
                  }
                  if (r > 0.25f) {
                      // The band from 0.25 to 0.41 is split again: a thin inner rim from 0.385
                      // outwards, and the field between it and the ball.
                      return r > 0.385f ? rim : field;
                  }
                  // a ball: a patch in the middle and five around it, cut by the ball's edge
                  if (r < 0.075f) {
                      return patch;
                  }
                  for (int k = 0; k < 5; ++k) {
                      // The five patches stand 72 degrees apart. The quarter turn taken off puts
                      // the first one at -90 degrees, which is straight above the middle because y
                      // grows downwards.
                      const float a = static_cast<float>(k) * 2 * 3.14159265f / 5 - 3.14159265f / 2;
                      // A patch centre lies 0.2 out and its radius is 0.06, so it would reach
                      // 0.26. The ball ends at 0.25, where the field has already been returned,
                      // and that trims the patch.
                      const float px = x - 0.2f * std::cos(a), py = y - 0.2f * std::sin(a);
                      if (px * px + py * py < 0.06f * 0.06f) {
                          return patch;
                      }
                  }
                  // The outermost 0.015 of the ball is drawn in the patch colour as an outline.
                  return r > 0.235f ? patch : white;
              }),
        "game-badge");
}

std::shared_ptr<eng::Texture> languageFlag(int languageIndex) {
    constexpr int w = 150, h = 90;
    // Index 1 alone is tested, so 0 and every other value fall through to the red cross.
    if (languageIndex == 1) {
        // red, a double-height yellow band, red
        return std::make_shared<eng::Texture>(
            paint(w, h,
                  [](float, float v) {
                      // With 90 rows, v = 22.5 / 90 = 0.25 on row 22, so yellow covers rows 22 to
                      // 66, which is 45 of them.
                      return v < 0.25f || v >= 0.75f ? Rgb{198, 11, 30} : Rgb{255, 196, 0};
                  }),
            "flag-SP");
    }
    // a red cross on white
    return std::make_shared<eng::Texture>(paint(w, h,
                                                [](float u, float v) {
                                                    // The factor 0.6 is h / w and keeps both arms
                                                    // equally thick: 2 * 0.06 * 150 = 18 pixels across
                                                    // and 2 * 0.1 * 90 = 18 pixels down.
                                                    const bool cross = std::fabs(u - 0.5f) < 0.1f * 0.6f ||
                                                                       std::fabs(v - 0.5f) < 0.1f;
                                                    return cross ? Rgb{206, 17, 36} : Rgb{247, 247, 242};
                                                }),
                                          "flag-EN");
}

std::shared_ptr<eng::Texture> choiceLook(bool chosen) {
    constexpr int w = 160, h = 60;
    if (!chosen) {
        return std::make_shared<eng::Texture>(paint(w, h,
                                                    [](float, float) {
                                                        return Rgb{64, 72, 88};
                                                    }),
                                              "choice-off");
    }
    return std::make_shared<eng::Texture>(paint(w, h,
                                                [](float u, float v) {
                                                    // a tick at the left, clear of the label in the middle
                                                    const float px = u * w, py = v * h;
                                                    // The tick is two segments meeting at (24, 42).
                                                    // Taking the smaller distance joins them, and the
                                                    // limit of 3.5 makes the stroke 7 pixels thick.
                                                    const float d =
                                                        std::min(segmentDistance(px, py, 14, 30, 24, 42),
                                                                 segmentDistance(px, py, 24, 42, 42, 16));
                                                    return d < 3.5f ? Rgb{255, 255, 255} : Rgb{46, 160, 90};
                                                }),
                                          "choice-on");
}

const std::vector<eng::Material>& flagPictures() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Ids are appended in order from 0, which makes the index equal to the team id.
    static const std::vector<eng::Material> made = [] {
        std::vector<eng::Material> all;
        for (int id = 0; id < TeamsManager::teams; ++id) {
            eng::Material material;
            // The id is captured by value because the painter can run long after the loop variable
            // has gone.
            material.texture = std::make_shared<eng::Texture>([id] { return TeamArt::flag(id, 150, 100); },
                                                              eng::cat("config-flag-", id));
            all.push_back(material);
        }
        return all;
    }();
    return made;
}

const std::vector<eng::Material>& stadiumPictures() {
    static const std::vector<eng::Material> made = [] {
        std::vector<eng::Material> all;
        for (int id = 0; id < StadiumManager::stadiums; ++id) {
            eng::Material material;
            // The pitch frame is asked for inside the painter, so it is read when the preview is
            // painted and not when this list is built.
            material.texture = std::make_shared<eng::Texture>(
                [id] { return StadiumArt::preview(id, scenes::matchPitchFrame(), 200, 120); },
                eng::cat("stadium-preview-", id));
            all.push_back(material);
        }
        return all;
    }();
    return made;
}

} // namespace screenpictures
