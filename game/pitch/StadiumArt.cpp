#include "game/pitch/StadiumArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using eng::MeshData;
using eng::Vec2;
using eng::Vec3;

namespace {

struct Rgb {
    float r, g, b; // 0..255
};

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb shade(Rgb c, float f) {
    return {c.r * f, c.g * f, c.b * f};
}

enum class Mowing { Stripes, Checks, Diagonal, Rings, Crosshatch, Waves, Diamonds, Plain };

struct Look {
    Rgb grassLight, grassDark;
    Mowing mowing;
    int bands;  // stripes, checks or rings across the pitch
    Rgb apron;  // ground between the lines and the boards
    Rgb stand;  // concrete of the risers
    Rgb seats;  // empty seats
    Rgb crowdA; // most worn shirt colour
    Rgb crowdB; // second shirt colour
    Rgb roof;   // roof sheet; also the adverts' base
    Rgb accent; // roof edge and advert lettering
    int tiers;  // stepped rows of the stands
    bool roofed;
    bool floodlights;
    bool openEnds; // grass banks behind the goals instead of stands
    float wear;    // brown worn patches in the goal mouths, 0..1
    float frost;   // white rime creeping in from the edges, 0..1
    Rgb emblem;    // painted centre emblem; alpha in emblemStrength
    float emblemStrength;
};

constexpr Rgb kWhite{240, 242, 240};

// One row per stadium id; the order follows the stadium table.
const std::array<Look, StadiumArt::stadiumCount> kLooks{{
    // 0 the home ground: classic stripes, grey stands, red seats
    {{60, 152, 72},
     {50, 134, 62},
     Mowing::Stripes,
     12,
     {32, 94, 46},
     {150, 150, 156},
     {176, 38, 42},
     {200, 40, 48},
     {240, 240, 240},
     {226, 228, 232},
     {196, 36, 40},
     2,
     true,
     false,
     false,
     0.15f,
     0,
     {255, 255, 255},
     0},
    // 1 the park: chequered lawn, wooden stand, banks behind the goals
    {{98, 176, 74},
     {84, 160, 64},
     Mowing::Checks,
     8,
     {74, 126, 54},
     {140, 100, 62},
     {48, 120, 60},
     {240, 200, 40},
     {40, 110, 200},
     {150, 112, 70},
     {250, 236, 200},
     1,
     false,
     false,
     true,
     0.3f,
     0,
     {255, 255, 255},
     0},
    // 2 the night bowl: diagonal cut under floodlights
    {{42, 118, 58},
     {34, 100, 50},
     Mowing::Diagonal,
     14,
     {20, 48, 34},
     {44, 52, 82},
     {40, 90, 200},
     {60, 140, 240},
     {240, 240, 255},
     {32, 32, 44},
     {80, 200, 255},
     3,
     true,
     true,
     false,
     0,
     0,
     {120, 200, 255},
     0.18f},
    // 3 the dunes: sun-dried grass, sandy apron, open sandstone terraces
    {{156, 164, 84},
     {138, 150, 72},
     Mowing::Stripes,
     8,
     {212, 184, 124},
     {222, 202, 160},
     {236, 140, 40},
     {250, 250, 240},
     {230, 110, 40},
     {200, 170, 120},
     {120, 60, 20},
     2,
     false,
     false,
     false,
     0.55f,
     0,
     {255, 255, 255},
     0},
    // 4 the frost arena: rings of cut grass, snow on the apron, icy stands
    {{122, 176, 124},
     {108, 164, 112},
     Mowing::Rings,
     9,
     {236, 240, 246},
     {184, 204, 224},
     {236, 244, 252},
     {40, 80, 180},
     {250, 250, 255},
     {250, 250, 252},
     {60, 120, 210},
     3,
     true,
     false,
     false,
     0,
     0.5f,
     {255, 255, 255},
     0},
    // 5 the dome: synthetic turf in a cross-hatch, purple tiers under a closed roof
    {{44, 156, 134},
     {36, 138, 118},
     Mowing::Crosshatch,
     10,
     {30, 62, 92},
     {92, 62, 122},
     {200, 40, 150},
     {250, 120, 200},
     {250, 250, 250},
     {70, 70, 90},
     {250, 80, 200},
     4,
     true,
     true,
     false,
     0,
     0,
     {255, 180, 240},
     0.16f},
    // 6 the clay ground: red earth, brick terraces
    {{176, 96, 62},
     {162, 86, 56},
     Mowing::Plain,
     1,
     {120, 62, 42},
     {150, 72, 52},
     {236, 200, 40},
     {250, 220, 60},
     {250, 250, 250},
     {150, 150, 150},
     {250, 220, 60},
     2,
     false,
     false,
     false,
     0.2f,
     0,
     {255, 240, 200},
     0.12f},
    // 7 the royal ground: diamond cut, cream stands, purple seats, gold trim
    {{44, 136, 64},
     {32, 116, 52},
     Mowing::Diamonds,
     10,
     {26, 70, 40},
     {232, 222, 192},
     {100, 40, 132},
     {130, 60, 170},
     {250, 210, 60},
     {110, 40, 140},
     {250, 204, 60},
     4,
     true,
     true,
     false,
     0,
     0,
     {250, 210, 60},
     0.2f},
    // 8 the harbour: wave-cut grass, boardwalk apron, white stands with sea-blue seats
    {{64, 154, 114},
     {52, 140, 102},
     Mowing::Waves,
     9,
     {156, 124, 84},
     {236, 236, 236},
     {30, 110, 180},
     {40, 140, 220},
     {250, 250, 250},
     {236, 236, 240},
     {30, 110, 180},
     2,
     true,
     false,
     false,
     0.1f,
     0,
     {255, 255, 255},
     0},
    // 9 the inferno: dark grass in narrow stripes, charcoal stands, red and orange crowd
    {{48, 106, 48},
     {36, 88, 40},
     Mowing::Stripes,
     18,
     {26, 20, 20},
     {54, 48, 48},
     {170, 30, 24},
     {240, 80, 30},
     {250, 180, 40},
     {40, 36, 36},
     {240, 60, 30},
     3,
     true,
     true,
     false,
     0.25f,
     0,
     {255, 90, 40},
     0.2f},
}};

const Look& lookOf(int stadiumId) {
    return kLooks[static_cast<size_t>(std::clamp(stadiumId, 0, StadiumArt::stadiumCount - 1))];
}

// A repeatable hash noise in 0..1.
float hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float smooth01(float edge0, float edge1, float x) {
    float u = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return u * u * (3 - 2 * u);
}

// 0 or 1: which of the two mowing tones the point of the pitch shows.
float mowingTone(const Look& look, Vec2 p, Vec2 half) {
    float n = static_cast<float>(std::max(look.bands, 1));
    float u = (p.x + half.x) / (2 * half.x), v = (p.y + half.y) / (2 * half.y);
    auto parity = [](float value) { return static_cast<float>(static_cast<int>(std::floor(value)) & 1); };
    switch (look.mowing) {
    case Mowing::Stripes: return parity(u * n);
    case Mowing::Checks: return std::abs(parity(u * n) - parity(v * n * half.y / half.x * 1.6f));
    case Mowing::Diagonal: return parity((p.x + p.y) / (2 * half.x) * n);
    case Mowing::Rings: return parity(std::sqrt(p.x * p.x + p.y * p.y) / half.x * n * 0.5f);
    case Mowing::Crosshatch: return 0.5f * (parity(u * n) + parity(v * n * 0.6f));
    case Mowing::Waves: return parity(u * n + 0.35f * std::sin(v * 2 * eng::kPi * 1.5f));
    case Mowing::Diamonds:
        return std::abs(parity((p.x + p.y) / (2 * half.x) * n) - parity((p.x - p.y) / (2 * half.x) * n));
    case Mowing::Plain: break;
    }
    return 0.5f;
}

void put(eng::Image& image, int x, int y, Rgb c, float alpha = 1) {
    std::uint8_t* px = image.pixel(x, y);
    px[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 255.0f) + 0.5f);
    px[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 255.0f) + 0.5f);
    px[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 255.0f) + 0.5f);
    px[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
}

// --- the stand sheet ---------------------------------------------------------------------------------

enum Band { Crowd, Seats, Riser, Roof, RoofEdge, Adverts, Tower, Lamp, Floor, Bank, BandCount };
constexpr int kSheetWidth = 256;
constexpr int kBandHeight = 32;

Rgb sheetTexel(const Look& look, Band band, int x, int y, int stadiumId) {
    switch (band) {
    case Crowd: {
        // spectators on a 6-pixel grid: a shirt and a head, with empty seats between them
        int cx = x / 6, cy = y / 8;
        int lx = x % 6, ly = y % 8;
        float pick = hash(cx, cy, stadiumId + 11);
        bool seated = pick < 0.86f;
        Rgb seat = shade(look.seats, ly < 2 ? 0.7f : 1.0f);
        if (!seated) {
            return seat;
        }
        Rgb shirt = pick < 0.5f ? look.crowdA : pick < 0.72f ? look.crowdB : Rgb{60, 60, 66};
        shirt = shade(shirt, 0.85f + 0.3f * hash(cx, cy, 5));
        Rgb skin = mix(Rgb{240, 200, 160}, Rgb{110, 70, 44}, hash(cx, cy, 7));
        if (ly >= 5 && lx >= 1 && lx <= 4) {
            return (lx == 1 || lx == 4) && ly == 7 ? seat : skin;
        }
        if (ly >= 1 && ly <= 4 && lx <= 5) {
            return shirt;
        }
        return seat;
    }
    case Seats: return shade(look.seats, (y % 8) < 2 ? 0.65f : 0.95f + 0.05f * ((x / 4) % 2));
    case Riser: return shade(look.stand, 0.8f + 0.12f * static_cast<float>((y / 4) % 2));
    case Roof: return shade(look.roof, (x % 16) < 2 ? 0.82f : 1.0f);
    case RoofEdge: return y > 10 && y < 22 ? look.accent : shade(look.roof, 0.75f);
    case Adverts: {
        // boards of 64 pixels, alternating base and accent, each with a bar of "lettering"
        int board = x / 64;
        int lx = x % 64;
        Rgb base = board % 2 ? look.accent : look.roof;
        Rgb letters = board % 2 ? look.roof : look.accent;
        if (lx < 2) {
            return Rgb{30, 30, 30};
        }
        bool lettering = y > 10 && y < 22 && lx > 8 && lx < 56 && ((lx / 5) % 3 != 2);
        return lettering ? letters : base;
    }
    case Tower: return shade(Rgb{150, 152, 160}, (x + y) % 8 < 2 ? 0.6f : 1.0f);
    case Lamp: return (x % 8 < 6 && y % 8 < 6) ? Rgb{255, 252, 220} : Rgb{90, 90, 96};
    case Floor: return shade(look.apron, 0.8f + 0.1f * hash(x, y, 3));
    case Bank: return shade(mix(look.grassDark, look.apron, 0.3f), 0.85f + 0.2f * hash(x / 3, y / 3, 9));
    case BandCount: break;
    }
    return {255, 0, 255};
}

// Texture coordinates of a band, kept clear of its neighbours so filtering never bleeds between them.
Vec2 bandV(Band band) {
    constexpr auto kBands = static_cast<float>(BandCount);
    float inset = 2.0f / (static_cast<float>(kBandHeight) * kBands);
    float low = static_cast<float>(band) / kBands;
    float high = static_cast<float>(band + 1) / kBands;
    return {low + inset, high - inset};
}

// --- the stadium model -------------------------------------------------------------------------------

// A quad with corners at origin, origin + along, origin + along + across, origin + across; the band is
// repeated `repeats` times along `along`.
void face(MeshData& mesh, Vec3 origin, Vec3 along, Vec3 across, Vec3 normal, Band band, float repeats) {
    int base = static_cast<int>(mesh.vertices.size());
    Vec2 v = bandV(band);
    mesh.vertices.push_back({origin, normal, {0, v.x}});
    mesh.vertices.push_back({origin + along, normal, {repeats, v.x}});
    mesh.vertices.push_back({origin + along + across, normal, {repeats, v.y}});
    mesh.vertices.push_back({origin + across, normal, {0, v.y}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// One side of the stadium in its own frame: `out` points away from the pitch, `along` runs along it.
struct Side {
    Vec3 along, out;
    Vec3 at(float a, float o, float z) const { return along * a + out * o + Vec3{0, 0, z}; }
};

constexpr Vec3 kUp{0, 0, -1}; // towards the camera
constexpr float kUnitsPerRepeat = 4;

void flatStrip(MeshData& mesh, const Side& side, float halfLength, float o0, float o1, float z, Band band) {
    face(mesh, side.at(-halfLength, o0, z), side.along * (2 * halfLength), side.out * (o1 - o0), kUp, band,
         2 * halfLength / kUnitsPerRepeat);
}

void riser(MeshData& mesh, const Side& side, float halfLength, float o, float z0, float z1, Band band) {
    face(mesh, side.at(-halfLength, o, z0), side.along * (2 * halfLength), Vec3{0, 0, z1 - z0}, -side.out,
         band, 2 * halfLength / kUnitsPerRepeat);
}

void stand(MeshData& mesh, const Look& look, const Side& side, float halfLength, float start) {
    constexpr float kBoardsWidth = 0.45f, kBoardsHeight = 0.3f, kGap = 0.35f;
    // Everything stays lower than the match's top bar (z = -1.5), so the bar is always drawn over it.
    constexpr float kTierDepth = 1.1f, kTierRise = 0.22f, kReach = 14;
    // advertising boards just beyond the pitch boards
    riser(mesh, side, halfLength, start, 0, -kBoardsHeight, Adverts);
    flatStrip(mesh, side, halfLength, start, start + kBoardsWidth, -kBoardsHeight, Riser);
    float o = start + kBoardsWidth + kGap;
    flatStrip(mesh, side, halfLength, start + kBoardsWidth, o, 0.02f, Floor);
    float z = 0;
    for (int tier = 0; tier < look.tiers; ++tier) {
        float top = z - kTierRise * (tier == 0 ? 1.4f : 1.0f);
        riser(mesh, side, halfLength, o, z, top, tier == 0 ? Riser : Seats);
        flatStrip(mesh, side, halfLength, o, o + kTierDepth, top, Crowd);
        o += kTierDepth;
        z = top;
    }
    float back = start + kReach;
    if (look.roofed) {
        float roofZ = z - 0.35f;
        float eave = o - kTierDepth * 0.6f;
        flatStrip(mesh, side, halfLength, o, eave + 0.001f, z, Riser);
        riser(mesh, side, halfLength, eave, z, roofZ, RoofEdge);
        flatStrip(mesh, side, halfLength, eave, back, roofZ, Roof);
    } else {
        riser(mesh, side, halfLength, o, z, z - 0.25f, Riser);
        flatStrip(mesh, side, halfLength, o, back, z - 0.25f, Riser);
    }
}

void bank(MeshData& mesh, const Side& side, float halfLength, float start) {
    riser(mesh, side, halfLength, start, 0, -0.3f, Adverts);
    flatStrip(mesh, side, halfLength, start, start + 0.45f, -0.3f, Riser);
    flatStrip(mesh, side, halfLength, start + 0.45f, start + 1.2f, 0.02f, Floor);
    riser(mesh, side, halfLength, start + 1.2f, 0, -0.4f, Bank);
    flatStrip(mesh, side, halfLength, start + 1.2f, start + 14, -0.4f, Bank);
}

// A lattice mast with a bank of lamps on top, standing at a corner of the stadium.
void floodlight(MeshData& mesh, Vec3 foot) {
    constexpr float kHeight = 1.35f, kHalf = 0.25f;
    const Vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (Vec3 n : sides) {
        Vec3 along{-n.y, n.x, 0};
        Vec3 origin = foot + n * kHalf - along * kHalf;
        face(mesh, origin, along * (2 * kHalf), {0, 0, -kHeight}, n, Tower, 0.25f);
    }
    Vec3 head = foot + Vec3{-1.0f, -0.6f, -kHeight};
    face(mesh, head, {2.0f, 0, 0}, {0, 1.2f, 0}, kUp, Lamp, 0.5f);
}

} // namespace

eng::Image StadiumArt::pitchPicture(int stadiumId, const PitchFrame& frame, int width, int height) {
    if (width < 1 || height < 1) {
        return {};
    }
    bool known = stadiumId >= 0 && stadiumId < stadiumCount;
    const Look& look = lookOf(stadiumId);
    eng::Image image(width, height);
    const Vec2 half = frame.pitchHalf;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // pitch coordinates of the pixel centre, origin at the centre spot, y up
            Vec2 p{((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) * frame.surfaceSize.x,
                   (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)) *
                       frame.surfaceSize.y};
            float grain = hash(x, y, stadiumId) - 0.5f;
            bool inside = std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
            Rgb c;
            if (!inside) {
                c = shade(look.apron, 1 + 0.08f * grain);
            } else {
                float tone = known ? mowingTone(look, p, half) : 0.5f;
                c = mix(look.grassLight, look.grassDark, tone);
                c = shade(c, 1 + 0.07f * grain + 0.04f * (hash(x / 3, y / 3, stadiumId + 1) - 0.5f));
                // worn goal mouths: bare earth where the keepers stand
                float mouth = std::min(std::abs(p.x - half.x), std::abs(p.x + half.x));
                float worn = look.wear * (1 - smooth01(0.5f, 3.5f, std::hypot(mouth, p.y * 0.6f)));
                worn *= 0.6f + 0.4f * hash(x / 2, y / 2, 17);
                c = mix(c, Rgb{132, 104, 70}, worn);
                // rime on the grass near the touch lines
                float edge = std::min(half.x - std::abs(p.x), half.y - std::abs(p.y));
                c = mix(c, Rgb{236, 242, 248},
                        look.frost * (1 - smooth01(0, 2.5f, edge)) * (0.5f + 0.5f * hash(x, y, 23)));
                // a faint emblem painted round the centre spot
                float r = std::hypot(p.x, p.y);
                float ring = (1 - smooth01(0.1f, 0.35f, std::abs(r - 3.8f))) +
                             (1 - smooth01(0.1f, 0.3f, std::abs(std::abs(p.y) - std::abs(p.x) * 0.6f))) *
                                 (r < 3.6f ? 1.0f : 0.0f);
                c = mix(c, look.emblem, look.emblemStrength * std::min(ring, 1.0f));
            }
            put(image, x, y, c);
        }
    }
    return image;
}

eng::Image StadiumArt::standPicture(int stadiumId) {
    const Look& look = lookOf(stadiumId);
    eng::Image image(kSheetWidth, kBandHeight * BandCount);
    for (int band = 0; band < BandCount; ++band) {
        for (int y = 0; y < kBandHeight; ++y) {
            // rows top to bottom, texture coordinates bottom to top: band 0 sits at the bottom
            int row = image.height - 1 - (band * kBandHeight + y);
            for (int x = 0; x < kSheetWidth; ++x) {
                put(image, x, row,
                    sheetTexel(look, static_cast<Band>(band), x, kBandHeight - 1 - y, stadiumId));
            }
        }
    }
    return image;
}

eng::Image StadiumArt::preview(int stadiumId, const PitchFrame& frame, int width, int height) {
    if (width < 8 || height < 8) {
        return {};
    }
    const Look& look = lookOf(stadiumId);
    const eng::Image stands = standPicture(stadiumId);
    // the pitch and its apron fill the middle; the crowd band runs round it
    const int border = std::max(3, height / 8);
    eng::Image grass = pitchPicture(stadiumId, frame, width - 2 * border, height - 2 * border);
    eng::Image image(width, height);
    const float unitsPerPixel = frame.surfaceSize.x / static_cast<float>(grass.width);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int gx = x - border, gy = y - border;
            if (gx < 0 || gy < 0 || gx >= grass.width || gy >= grass.height) {
                bool roofEdge = look.roofed && (x < 2 || y < 2 || x >= width - 2 || y >= height - 2);
                int row = stands.height - 1 - (Crowd * kBandHeight + (y % kBandHeight));
                const std::uint8_t* crowd = stands.pixel((x * 2) % kSheetWidth, row);
                Rgb c = roofEdge ? look.roof : Rgb{float(crowd[0]), float(crowd[1]), float(crowd[2])};
                put(image, x, y, c);
                continue;
            }
            const std::uint8_t* g = grass.pixel(gx, gy);
            Rgb c{float(g[0]), float(g[1]), float(g[2])};
            Vec2 p{((static_cast<float>(gx) + 0.5f) / static_cast<float>(grass.width) - 0.5f) *
                       frame.surfaceSize.x,
                   (0.5f - (static_cast<float>(gy) + 0.5f) / static_cast<float>(grass.height)) *
                       frame.surfaceSize.y};
            float line = unitsPerPixel * 0.7f;
            const Vec2 half = frame.pitchHalf;
            bool outline = (std::abs(std::abs(p.x) - half.x) < line && std::abs(p.y) <= half.y) ||
                           (std::abs(std::abs(p.y) - half.y) < line && std::abs(p.x) <= half.x);
            bool middle = std::abs(p.x) < line * 0.7f && std::abs(p.y) <= half.y;
            float across = frame.surfaceSize.y / static_cast<float>(grass.height) / unitsPerPixel;
            bool circle = std::abs(std::hypot(p.x, p.y / across) - 3) < line * 0.7f;
            if (outline || middle || circle) {
                c = mix(c, kWhite, 0.85f);
            }
            put(image, x, y, c);
        }
    }
    return image;
}

MeshData StadiumArt::stadiumModel(int stadiumId, const PitchFrame& frame) {
    const Look& look = lookOf(stadiumId);
    MeshData mesh;
    mesh.lit = true;
    constexpr float kBeyond = 14; // how far past the pitch the long stands reach along it
    const float longHalf = frame.boardsHalfX + kBeyond;
    const float endHalf = (frame.boardsTop - frame.boardsBottom) / 2;
    const float endCentre = (frame.boardsTop + frame.boardsBottom) / 2;
    Side north{{1, 0, 0}, {0, 1, 0}}, south{{1, 0, 0}, {0, -1, 0}};
    stand(mesh, look, north, longHalf, frame.boardsTop);
    stand(mesh, look, south, longHalf, -frame.boardsBottom);
    for (float sign : {-1.0f, 1.0f}) {
        // the end stands are centred on the pitch, which is not centred on y = 0
        Side end{{0, 1, 0}, {sign, 0, 0}};
        MeshData part;
        if (look.openEnds) {
            bank(part, end, endHalf, frame.boardsHalfX);
        } else {
            stand(part, look, end, endHalf, frame.boardsHalfX);
        }
        int base = static_cast<int>(mesh.vertices.size());
        for (auto vertex : part.vertices) {
            vertex.position.y += endCentre;
            mesh.vertices.push_back(vertex);
        }
        for (int index : part.indices) {
            mesh.indices.push_back(base + index);
        }
    }
    if (look.floodlights) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float top : {frame.boardsTop + 1.6f, frame.boardsBottom - 1.6f}) {
                floodlight(mesh, {sx * (frame.boardsHalfX + 1.6f), top, 0});
            }
        }
    }
    return mesh;
}
