// Writes a contact sheet of every team's flag, its look on a unit's disc and its kit: flag_sheet OUTPUT.png
#include "game/pitch/TeamArt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kColumns = 8;
constexpr int kFlagWidth = 150, kFlagHeight = 100;
constexpr int kDisc = 44, kSwatch = 14, kDigitScale = 3;
// A cell is 174 by 176 pixels; the extra space holds the margins and the gap between the flag and
// the row with the disc, swatches and number.
constexpr int kCellWidth = kFlagWidth + 24, kCellHeight = kFlagHeight + kDisc + 32;
constexpr std::array<std::uint8_t, 3> kBackground{46, 48, 52};
constexpr std::array<std::uint8_t, 3> kLabel{220, 220, 220};

// Digits 0-9 as 3x5 bitmaps, one row per 3 bits, top row first.
constexpr std::array<std::array<int, 5>, 10> kDigits{{{7, 5, 5, 5, 7},
                                                      {2, 6, 2, 2, 7},
                                                      {7, 1, 7, 4, 7},
                                                      {7, 1, 7, 1, 7},
                                                      {5, 5, 7, 1, 1},
                                                      {7, 4, 7, 1, 7},
                                                      {7, 4, 7, 5, 7},
                                                      {7, 1, 2, 2, 2},
                                                      {7, 5, 7, 5, 7},
                                                      {7, 5, 7, 1, 7}}};

// Pixels outside the sheet are dropped, so callers may draw across its edges. Only the three
// colour bytes are mixed, the sheet's alpha byte stays as it was, and alpha must lie in 0 to 1 to
// keep the result within a byte.
void blend(eng::Image& sheet, int x, int y, const std::uint8_t* rgb, float alpha) {
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) {
        return;
    }
    std::uint8_t* out = sheet.pixel(x, y);
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<std::uint8_t>(std::lround(out[k] + (rgb[k] - out[k]) * alpha));
    }
}

void fill(eng::Image& sheet, int x0, int y0, int w, int h, std::array<std::uint8_t, 3> rgb) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            blend(sheet, x, y, rgb.data(), 1.0f);
        }
    }
}

void paste(eng::Image& sheet, const eng::Image& image, int x0, int y0) {
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            blend(sheet, x0 + x, y0 + y, image.pixel(x, y), 1.0f);
        }
    }
}

// The flag as a unit shows it: a square render seen through a round, anti-aliased mask.
void pasteDisc(eng::Image& sheet, const eng::Image& square, int x0, int y0) {
    float r = square.width / 2.0f;
    for (int y = 0; y < square.height; ++y) {
        for (int x = 0; x < square.width; ++x) {
            // Distance is taken from the pixel's centre, and the last pixel of the radius becomes
            // the soft edge: with r = 22, a centre 21.7 away gets alpha 0.3, and one beyond 22
            // gets 0.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            blend(sheet, x0 + x, y0 + y, square.pixel(x, y), std::clamp(r - d, 0.0f, 1.0f));
        }
    }
}

std::array<std::uint8_t, 3> bytes(eng::Vec3 c) {
    // Clamping comes before the narrowing cast, since a value above 1 would otherwise wrap round
    // to a dark byte. An input of 0.5 gives 127.5, which rounds to 128.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(eng::clamp01(v) * 255)); };
    return {b(c.x), b(c.y), b(c.z)};
}

// The value must be non-negative, because a minus sign has no entry in the digit table, and must
// have at most seven digits to fit the buffer with its terminator.
void number(eng::Image& sheet, int value, int x0, int y0) {
    char text[8];
    int length = std::snprintf(text, sizeof text, "%d", value);
    for (int i = 0; i < length; ++i) {
        const auto& rows = kDigits[static_cast<size_t>(text[i] - '0')];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                // The highest of the three bits is the left column, so a row of 6 lights the left
                // and middle blocks.
                if (rows[static_cast<size_t>(row)] & (4 >> col)) {
                    // Each digit takes four columns, three drawn and one blank, so the next digit
                    // starts 12 pixels further right.
                    fill(sheet, x0 + (i * 4 + col) * kDigitScale, y0 + row * kDigitScale, kDigitScale,
                         kDigitScale, kLabel);
                }
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // Rounds up so that a partly filled last row still gets space: 33 teams would need 5 rows, 32
    // only 4.
    int rows = (TeamArt::teamCount + kColumns - 1) / kColumns;
    eng::Image sheet(kColumns * kCellWidth, rows * kCellHeight);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::copy(kBackground.begin(), kBackground.end(),
                  sheet.rgba.begin() + static_cast<std::ptrdiff_t>(i));
        // Opacity has to be set here because blend never writes alpha.
        sheet.rgba[i + 3] = 255;
    }
    for (int team = 0; team < TeamArt::teamCount; ++team) {
        // Team 10 falls in column 2 of row 1, which puts its flag at x = 360, y = 186.
        int x = (team % kColumns) * kCellWidth + 12, y = (team / kColumns) * kCellHeight + 10;
        paste(sheet, TeamArt::flag(team, kFlagWidth, kFlagHeight), x, y);
        int below = y + kFlagHeight + 8;
        // The flag is rendered again as a square, since pasteDisc takes its radius from the width
        // alone.
        pasteDisc(sheet, TeamArt::flag(team, kDisc, kDisc), x, below);
        TeamKit kit = TeamArt::kit(team);
        int swatchX = x + kDisc + 10;
        fill(sheet, swatchX, below + 4, kSwatch, kSwatch, bytes(kit.shirt));
        fill(sheet, swatchX + kSwatch + 4, below + 4, kSwatch, kSwatch, bytes(kit.shorts));
        fill(sheet, swatchX + 2 * (kSwatch + 4), below + 4, kSwatch, kSwatch, bytes(kit.socks));
        number(sheet, team, swatchX, below + kSwatch + 12);
    }
    // The surface borrows the sheet's pixels instead of copying them, so the sheet must outlive it
    // and must not be resized meanwhile.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(sheet.rgba.data(), sheet.width, sheet.height,
                                                              32, sheet.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "flag_sheet: %s\n", SDL_GetError());
        return 1;
    }
    int result = IMG_SavePNG(surface, argv[1]);
    // Freed before the result is checked, so success and failure both release it; the borrowed
    // pixels stay with the sheet.
    SDL_FreeSurface(surface);
    if (result != 0) {
        std::fprintf(stderr, "flag_sheet: cannot write '%s': %s\n", argv[1], IMG_GetError());
        return 1;
    }
    return 0;
}
