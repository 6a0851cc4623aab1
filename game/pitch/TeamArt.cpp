/*
 * Draws a team's flag from a stack of coloured shapes and derives the kit colours from the same
 * stack. Both paths look up a design by team id and ask for the colour at a point, which is found
 * by testing the layers from the top down. The flag takes sixteen such samples per pixel and
 * averages them in linear light, while the kit samples a fixed grid and ranks the colours by
 * count. The design and gamma tables are built on first use and then only read. The skin and hair
 * palettes stand apart from this and accept any index by wrapping it.
 */
#include "game/pitch/TeamArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
    // kit counts samples by this exact comparison, so two shades that differ by one step are
    // ranked as separate colours.
    bool operator==(const Rgb&) const = default;
};

// The palette every flag is drawn from: saturated but not neon, so neighbouring colours sit well together.
constexpr Rgb kWhite{247, 247, 242};
constexpr Rgb kCream{238, 226, 192};
constexpr Rgb kBlack{30, 30, 34};
constexpr Rgb kRed{206, 32, 41};
constexpr Rgb kCrimson{163, 22, 48};
constexpr Rgb kMaroon{110, 28, 46};
constexpr Rgb kOrange{240, 128, 28};
constexpr Rgb kGold{252, 196, 32};
constexpr Rgb kGreen{0, 140, 72};
constexpr Rgb kForest{20, 84, 52};
constexpr Rgb kTeal{0, 128, 128};
constexpr Rgb kSky{104, 172, 226};
constexpr Rgb kBlue{0, 82, 170};
constexpr Rgb kNavy{18, 38, 86};
constexpr Rgb kPurple{96, 48, 140};
constexpr Rgb kGrey{150, 150, 150};

// Shapes are tested in flag space: y runs 0..1 from top to bottom, x runs 0..aspect from the hoist, so
// circles and stars stay round whatever the flag's proportions. Positions named u are fractions of the
// width, v fractions of the height.
enum class Kind {
    Rect,      // p: u0, v0, u1, v1
    Inset,     // p: margin (all four sides, flag-space units)
    HBar,      // p: v centre, half thickness (flag-space units); the full width
    VBar,      // p: u centre, half thickness; the full height
    Stripes,   // p: vertical (0/1), count; every odd stripe
    Diagonal,  // p: period (flag-space units); stripes running from lower hoist to upper fly
    Checks,    // p: columns, rows
    Circle,    // p: u, v, radius
    Ring,      // p: u, v, outer radius, thickness
    Crescent,  // p: u, v, radius, bite offset, bite radius
    Waves,     // p: count, amplitude, cycles; every odd wavy horizontal stripe
    Rays,      // p: u, v, ray count; every odd sector around the centre
    Polygon,   // points in (u, v)
    Star,      // p: u, v; points relative to the centre in flag-space units
    Band,      // p: u0, v0, u1, v1, half width; a stroke between two points
    PerSaltire // the top and bottom triangles between the two diagonals
};

// The meaning of p depends on kind, and entries that are not given stay zero. points is used by
// Polygon and Star only.
struct Shape {
    Kind kind;
    std::array<float, 5> p{};
    std::vector<eng::Vec2> points{};
};

struct Layer {
    Shape shape;
    Rgb colour;
};

// Painted in order; the first layer is the whole field.
using Design = std::vector<Layer>;

// The rectangle stops just short of 1, yet takes in every sample, because flag and kit sample
// inside cells and never on the far edges.
Layer field(Rgb c) {
    return {{Kind::Rect, {0, 0, 1, 1}}, c};
}
Layer rect(float u0, float v0, float u1, float v1, Rgb c) {
    return {{Kind::Rect, {u0, v0, u1, v1}}, c};
}
Layer inset(float margin, Rgb c) {
    return {{Kind::Inset, {margin}}, c};
}
Layer hbar(float v, float half, Rgb c) {
    return {{Kind::HBar, {v, half}}, c};
}
Layer vbar(float u, float half, Rgb c) {
    return {{Kind::VBar, {u, half}}, c};
}
// Stripes are numbered from 0 at the top and the odd ones are painted. A count of 7 paints 1, 3
// and 5, so the field shows at both the top and bottom edges.
Layer hstripes(int count, Rgb c) {
    return {{Kind::Stripes, {0, static_cast<float>(count)}}, c};
}
Layer vstripes(int count, Rgb c) {
    return {{Kind::Stripes, {1, static_cast<float>(count)}}, c};
}
Layer diagonal(float period, Rgb c) {
    return {{Kind::Diagonal, {period}}, c};
}
Layer checks(int columns, int rows, Rgb c) {
    return {{Kind::Checks, {static_cast<float>(columns), static_cast<float>(rows)}}, c};
}
Layer circle(float u, float v, float r, Rgb c) {
    return {{Kind::Circle, {u, v, r}}, c};
}
Layer ring(float u, float v, float r, float thickness, Rgb c) {
    return {{Kind::Ring, {u, v, r, thickness}}, c};
}
Layer crescent(float u, float v, float r, float offset, float biteRadius, Rgb c) {
    return {{Kind::Crescent, {u, v, r, offset, biteRadius}}, c};
}
Layer waves(int count, float amplitude, float cycles, Rgb c) {
    return {{Kind::Waves, {static_cast<float>(count), amplitude, cycles}}, c};
}
Layer rays(float u, float v, int count, Rgb c) {
    return {{Kind::Rays, {u, v, static_cast<float>(count)}}, c};
}
Layer polygon(std::vector<eng::Vec2> points, Rgb c) {
    return {{Kind::Polygon, {}, std::move(points)}, c};
}
Layer band(float u0, float v0, float u1, float v1, float half, Rgb c) {
    return {{Kind::Band, {u0, v0, u1, v1, half}}, c};
}
Layer perSaltire(Rgb c) {
    return {{Kind::PerSaltire}, c};
}

// A regular star with `points` tips, one tip straight up unless turned by `turnDegrees`.
Layer star(float u, float v, float radius, int points, float innerRatio, Rgb c, float turnDegrees = 0) {
    Shape s{Kind::Star, {u, v}};
    // y grows downwards, so an angle of -90 degrees points the first tip up.
    float start = -eng::kPi / 2 + turnDegrees * eng::kDeg2Rad;
    // Even k gives a tip and odd k the notch after it. Five tips make ten points, 36 degrees
    // apart.
    for (int k = 0; k < 2 * points; ++k) {
        float angle = start + static_cast<float>(k) * eng::kPi / static_cast<float>(points);
        float r = k % 2 == 0 ? radius : radius * innerRatio;
        s.points.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return {s, c};
}

constexpr float kThird = 1.0f / 3.0f;

std::vector<Design> buildDesigns() {
    // The index is the team id, and the assignments below are grouped by theme, not by id. They
    // use 0 to 45, so teamCount must be at least 46. A slot left without layers would break
    // colourAt, which falls back on the first layer.
    std::vector<Design> d(TeamArt::teamCount);
    // Nationals: tricolours, crosses and emblems in the manner of national flags.
    d[0] = {field(kBlue), rect(kThird, 0, 2 * kThird, 1, kWhite), rect(2 * kThird, 0, 1, 1, kOrange)};
    d[2] = {field(kForest), rect(0, kThird, 1, 2 * kThird, kGold), rect(0, 2 * kThird, 1, 1, kCrimson)};
    d[4] = {field(kSky), vbar(0.36f, 0.1f, kWhite), hbar(0.5f, 0.1f, kWhite)};
    // The gold cross lies on the wider white one, leaving a white edge of 0.15 - 0.08 = 0.07 on
    // each side.
    d[6] = {field(kGreen), vbar(0.36f, 0.15f, kWhite), hbar(0.5f, 0.15f, kWhite), vbar(0.36f, 0.08f, kGold),
            hbar(0.5f, 0.08f, kGold)};
    d[8] = {field(kWhite), rect(0, 0.5f, 1, 1, kRed), polygon({{0, 0}, {0.42f, 0.5f}, {0, 1}}, kNavy),
            star(0.13f, 0.5f, 0.15f, 5, 0.4f, kWhite)};
    d[10] = {field(kGreen), rect(0, 0.25f, 1, 0.75f, kWhite), circle(0.5f, 0.5f, 0.19f, kRed)};
    d[12] = {field(kCrimson), band(0, 0, 1, 1, 0.09f, kWhite), band(0, 1, 1, 0, 0.09f, kWhite)};
    // The white stroke must come before the narrower gold one, which leaves 0.05 of white showing
    // along each side.
    d[14] = {field(kGreen), polygon({{1, 0}, {1, 1}, {0, 1}}, kBlue), band(0, 1, 1, 0, 0.12f, kWhite),
             band(0, 1, 1, 0, 0.07f, kGold)};
    // Each of the seven stripes is 1/7 high, so the corner panel of 4/7 ends exactly on a stripe
    // edge and the star at 2/7 sits at its mid height.
    d[16] = {field(kGreen), hstripes(7, kWhite), rect(0, 0, 0.4f, 4.0f / 7, kNavy),
             star(0.2f, 2.0f / 7, 0.2f, 5, 0.4f, kGold)};
    d[18] = {field(kNavy), ring(0.42f, 0.5f, 0.37f, 0.04f, kGold), circle(0.42f, 0.5f, 0.27f, kGold)};
    {
        std::vector<eng::Vec2> serrated{{0, 0}};
        constexpr int teeth = 9;
        // Walks down the toothed edge, adding a notch at u = 0.28 and then a tip at 0.36 half a
        // tooth lower. The first tooth gives v = 0 and v = 1/18.
        for (int k = 0; k < teeth; ++k) {
            float top = static_cast<float>(k) / teeth;
            serrated.push_back({0.28f, top});
            serrated.push_back({0.36f, top + 0.5f / teeth});
        }
        // Ends the last tooth on the bottom edge and returns to the hoist; insidePolygon joins the
        // last point to the first.
        serrated.push_back({0.28f, 1});
        serrated.push_back({0, 1});
        d[20] = {field(kNavy), polygon(serrated, kGold)};
    }
    // The three gold strokes meet at u = 0.42. The last one runs on to u = 1.2 so that its rounded
    // end falls outside the flag.
    d[22] = {field(kForest), polygon({{0, 0}, {0.36f, 0.5f}, {0, 1}}, kBlack),
             band(0, 0, 0.42f, 0.5f, 0.07f, kGold), band(0, 1, 0.42f, 0.5f, 0.07f, kGold),
             band(0.42f, 0.5f, 1.2f, 0.5f, 0.07f, kGold)};
    d[24] = {field(kGreen), vbar(0.5f, 0.1f, kWhite), hbar(0.5f, 0.1f, kWhite)};
    d[26] = {field(kOrange), rect(0.25f, 0, 0.75f, 1, kWhite), star(0.5f, 0.53f, 0.3f, 5, 0.4f, kGreen)};
    d[28] = {field(kWhite), rect(0.5f, 0, 1, 0.5f, kBlue), rect(0, 0.5f, 0.5f, 1, kBlue),
             circle(0.5f, 0.5f, 0.17f, kRed)};
    d[30] = {field(kGreen), polygon({{0, 0}, {1, 1}, {0, 1}}, kGold),
             star(0.74f, 0.28f, 0.16f, 5, 0.4f, kWhite)};
    d[32] = {field(kWhite), rect(0, 0.5f, 1, 1, kCrimson), star(0.18f, 0.25f, 0.14f, 5, 0.4f, kCrimson)};
    d[33] = {field(kSky), hstripes(7, kWhite), rect(0, 0, 0.4f, 3.0f / 7, kNavy),
             circle(0.2f, 1.5f / 7, 0.14f, kGold)};
    // Turning the star by -18 degrees puts its tips at -108, -36, 36, 108 and 180 degrees, so one
    // of them points straight back at the crescent.
    d[34] = {field(kTeal), crescent(0.38f, 0.5f, 0.27f, 0.07f, 0.22f, kWhite),
             star(0.55f, 0.5f, 0.1f, 5, 0.4f, kWhite, -18)};
    d[35] = {field(kGold), inset(0.08f, kNavy), star(0.5f, 0.53f, 0.28f, 5, 0.4f, kGold)};
    // Clubs: shirt patterns (stripes, hoops, sashes, halves) and crests.
    d[1] = {field(kRed), vstripes(7, kWhite)};
    d[3] = {field(kGreen), hstripes(6, kWhite)};
    d[5] = {field(kWhite), band(0, 0, 1, 1, 0.15f, kRed)};
    d[7] = {field(kNavy), rect(0.5f, 0, 1, 1, kSky)};
    d[9] = {field(kBlue), rect(0.5f, 0, 1, 0.5f, kBlack), rect(0, 0.5f, 0.5f, 1, kBlack)};
    d[11] = {field(kWhite),
             polygon({{0, 0}, {0.5f, 0.55f}, {1, 0}, {1, 0.32f}, {0.5f, 0.87f}, {0, 0.32f}}, kRed)};
    d[13] = {field(kPurple), vbar(0.5f, 0.22f, kWhite), vbar(0.5f, 0.1f, kGold)};
    d[15] = {field(kGold), rect(0, 0.5f, 1, 1, kBlack), circle(0.5f, 0.5f, 0.27f, kWhite),
             circle(0.5f, 0.5f, 0.21f, kBlack), star(0.5f, 0.52f, 0.15f, 5, 0.4f, kGold)};
    d[17] = {field(kNavy), diagonal(0.34f, kOrange)};
    d[19] = {field(kMaroon), polygon({{0, 0}, {1, 0}, {1, 0.28f}, {0.5f, 0.48f}, {0, 0.28f}}, kSky)};
    d[21] = {field(kWhite), checks(6, 4, kRed)};
    d[23] = {field(kBlack), ring(0.5f, 0.5f, 0.36f, 0.05f, kGold), star(0.5f, 0.53f, 0.25f, 5, 0.42f, kGold)};
    d[25] = {field(kSky), vstripes(5, kWhite)};
    d[27] = {field(kGold), band(0, 0, 1, 1, 0.1f, kRed), band(0, 1, 1, 0, 0.1f, kRed)};
    d[29] = {field(kBlue), polygon({{0, 0}, {1, 1}, {0, 1}}, kRed), band(0, 0, 1, 1, 0.1f, kWhite)};
    d[31] = {field(kOrange), vbar(0.5f, 0.14f, kBlack), hbar(0.5f, 0.14f, kBlack)};
    d[42] = {field(kNavy), perSaltire(kGold)};
    // The second bar repeats the field colour over the white one and splits it into two white
    // lines, each 0.17 - 0.08 = 0.09 thick.
    d[43] = {field(kTeal), hbar(0.5f, 0.17f, kWhite), hbar(0.5f, 0.08f, kTeal),
             star(0.14f, 0.2f, 0.1f, 5, 0.4f, kGold)};
    // Fantasy: emblems with no flag tradition behind them.
    d[36] = {field(kCrimson), rays(0.5f, 0.75f, 16, kOrange), circle(0.5f, 0.75f, 0.28f, kGold)};
    d[37] = {field(kPurple), star(0.5f, 0.54f, 0.44f, 5, 0.38f, kGold)};
    d[38] = {
        field(kBlue),
        polygon(
            {{0.6f, 0}, {0.28f, 0.56f}, {0.48f, 0.56f}, {0.38f, 1}, {0.74f, 0.4f}, {0.54f, 0.4f}, {0.72f, 0}},
            kGold)};
    d[39] = {field(kBlue), waves(6, 0.05f, 2, kWhite)};
    d[40] = {field(kNavy), crescent(0.33f, 0.5f, 0.3f, 0.13f, 0.27f, kCream),
             star(0.64f, 0.3f, 0.07f, 5, 0.4f, kWhite), star(0.8f, 0.56f, 0.055f, 5, 0.4f, kWhite),
             star(0.62f, 0.74f, 0.06f, 5, 0.4f, kWhite)};
    // The discs must go from largest to smallest, as each covers the middle of the one before. The
    // radii fall by 0.12, which makes the visible rings equally wide.
    d[41] = {field(kWhite), circle(0.5f, 0.5f, 0.45f, kRed), circle(0.5f, 0.5f, 0.33f, kWhite),
             circle(0.5f, 0.5f, 0.21f, kRed), circle(0.5f, 0.5f, 0.09f, kWhite)};
    d[44] = {field(kTeal), star(0.5f, 0.5f, 0.44f, 8, 0.42f, kWhite), circle(0.5f, 0.5f, 0.08f, kTeal)};
    // The white cap starts at the same point {0.72, 0.22} as the peak of the green outline, so the
    // two have to be moved together.
    d[45] = {
        field(kSky), circle(0.22f, 0.27f, 0.13f, kGold),
        polygon({{0, 1}, {0, 0.75f}, {0.3f, 0.35f}, {0.5f, 0.6f}, {0.72f, 0.22f}, {1, 0.7f}, {1, 1}},
                kForest),
        polygon({{0.72f, 0.22f}, {0.63f, 0.37f}, {0.69f, 0.34f}, {0.74f, 0.39f}, {0.8f, 0.35f}}, kWhite)};
    return d;
}

// Built on the first call and kept until the program ends, so the references that designOf hands
// out stay valid.
const std::vector<Design>& designs() {
    static const std::vector<Design> table = buildDesigns();
    return table;
}

const Design& neutralDesign() {
    static const Design grey{field(kGrey)};
    return grey;
}

const Design& designOf(int teamId) {
    return teamId >= 0 && teamId < TeamArt::teamCount ? designs()[static_cast<size_t>(teamId)]
                                                      : neutralDesign();
}

// Even-odd test: a ray from the point towards larger x flips the result at each edge it crosses.
// The corners may run either way round, and an empty list gives false because the loop never
// starts.
bool insidePolygon(const std::vector<eng::Vec2>& pts, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const eng::Vec2 &a = pts[i], &b = pts[j];
        // The first condition holds only when the ends lie on different sides of y, so a level
        // edge is skipped and never divides by zero. For the triangle {0, 0}, {1, 1}, {0, 1} and
        // the point (0.25, 0.5), only the slanted edge, crossed at x = 0.5, flips the result, so
        // the point is inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

float distanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    eng::Vec2 ab = b - a, ap = p - a;
    // Clamping t makes a point beyond either end measure to that end, which gives Band strokes
    // their round ends. The two ends must differ, or this divides zero by zero.
    float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (ap - ab * t).length();
}

bool contains(const Shape& s, float x, float y, float aspect) {
    const auto& p = s.p;
    float u = x / aspect;
    // cu is a fraction of the width, so it is scaled by aspect before being compared with x.
    auto near = [&](float cu, float cv, float r) {
        float dx = x - cu * aspect, dy = y - cv;
        return dx * dx + dy * dy <= r * r;
    };
    switch (s.kind) {
    // The near edges count as inside and the far edges do not, so rectangles that share an edge
    // neither overlap nor leave a gap.
    case Kind::Rect: return u >= p[0] && u < p[2] && y >= p[1] && y < p[3];
    case Kind::Inset: return x >= p[0] && x < aspect - p[0] && y >= p[0] && y < 1 - p[0];
    case Kind::HBar: return std::fabs(y - p[0]) <= p[1];
    case Kind::VBar: return std::fabs(x - p[0] * aspect) <= p[1];
    // With seven horizontal stripes, y = 0.2 gives floor(1.4) = 1, which is painted, and y = 0.1
    // gives 0, which is not.
    case Kind::Stripes: return static_cast<int>(std::floor((p[0] > 0 ? u : y) * p[1])) % 2 == 1;
    // p[0] is the width of a single stripe along x, so the pattern repeats after twice that. At
    // 0.34, x + y = 0.5 falls in stripe 1 and is painted, while 0.7 falls in stripe 2 and is not.
    case Kind::Diagonal: return static_cast<int>(std::floor((x + y) / p[0])) % 2 == 1;
    case Kind::Checks:
        return (static_cast<int>(std::floor(u * p[0])) + static_cast<int>(std::floor(y * p[1]))) % 2 == 1;
    case Kind::Circle: return near(p[0], p[1], p[2]);
    // The thickness is taken inwards from the outer radius.
    case Kind::Ring: return near(p[0], p[1], p[2]) && !near(p[0], p[1], p[2] - p[3]);
    // The bite is shifted towards the fly, and its offset is divided by aspect because near
    // expects a fraction of the width. With radius 0.27, offset 0.07 and bite radius 0.22, the
    // bite reaches 0.29, past the rim, so the shape is open on that side.
    case Kind::Crescent: return near(p[0], p[1], p[2]) && !near(p[0] + p[3] / aspect, p[1], p[4]);
    case Kind::Waves: {
        float wave = p[1] * std::sin(2 * eng::kPi * p[2] * u);
        // The added 1 keeps the value from going below zero where the wave dips above the top
        // edge, since in C++ -1 % 2 is -1 and would not match. This holds while count times
        // amplitude is at most 1; 6 * 0.05 is 0.3. It also makes the top stripe a painted one.
        return static_cast<int>(std::floor((y + wave) * p[0] + 1)) % 2 == 1;
    }
    case Kind::Rays: {
        // atan2 returns -pi to pi, so adding pi keeps the sector number from being negative.
        float angle = std::atan2(y - p[1], x - p[0] * aspect) + eng::kPi;
        // The circle is cut into twice as many sectors as there are rays. A count of 16 gives 32
        // sectors of 11.25 degrees, of which 16 are painted.
        return static_cast<int>(std::floor(angle / (2 * eng::kPi) * 2 * p[2])) % 2 == 1;
    }
    case Kind::Polygon: return insidePolygon(s.points, u, y);
    case Kind::Star: return insidePolygon(s.points, x - p[0] * aspect, y - p[1]);
    case Kind::Band: return distanceToSegment({x, y}, {p[0] * aspect, p[1]}, {p[2] * aspect, p[3]}) <= p[4];
    // Comparing y with u rather than x makes the diagonals meet the corners at any aspect. Points
    // exactly on a diagonal are left out.
    case Kind::PerSaltire: return (y < u && y < 1 - u) || (y > u && y > 1 - u);
    }
    return false;
}

// Searching from the last layer back finds the topmost shape first, which gives the same colour as
// painting the layers in order.
Rgb colourAt(const Design& design, float x, float y, float aspect) {
    for (auto layer = design.rbegin(); layer != design.rend(); ++layer) {
        if (contains(layer->shape, x, y, aspect)) {
            return layer->colour;
        }
    }
    // Taken when no layer holds the point; the design must have at least one layer.
    return design.front().colour;
}

// Edge pixels average their samples in linear light, so anti-aliased edges keep their brightness.
constexpr float kGamma = 2.2f;

// One entry for each possible byte, so flag can index it with a colour channel directly and avoid
// a pow call per sample.
const std::array<float, 256>& toLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            t[static_cast<size_t>(i)] = std::pow(static_cast<float>(i) / 255.0f, kGamma);
        }
        return t;
    }();
    return table;
}

// Undoes toLinear. A pixel half covered by 0 and half by 255 averages to 0.5 and comes out as 186,
// where averaging the bytes would give about 128.
std::uint8_t toByte(float linear) {
    return static_cast<std::uint8_t>(std::lround(std::pow(eng::clamp01(linear), 1.0f / kGamma) * 255.0f));
}

// A plain division by 255: kit colours keep the palette's gamma encoding and do not pass through
// toLinear.
eng::Vec3 toVec(Rgb c) {
    return eng::Vec3(c.r, c.g, c.b) / 255.0f;
}

} // namespace

eng::Image TeamArt::flag(int teamId, int width, int height) {
    // This also keeps the divisions by height below from meeting zero.
    if (width < 1 || height < 1) {
        return {};
    }
    constexpr int kSamples = 4;
    const Design& design = designOf(teamId);
    const auto& linear = toLinear();
    eng::Image image(width, height);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Both axes use the height as their unit, so pixels stay square and x reaches aspect at the
    // right edge.
    float scale = 1.0f / static_cast<float>(height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid within the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875.
                    float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) * scale;
                    float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) * scale;
                    Rgb c = colourAt(design, x, y, aspect);
                    sum[0] += linear[c.r];
                    sum[1] += linear[c.g];
                    sum[2] += linear[c.b];
                }
            }
            std::uint8_t* out = image.pixel(px, py);
            for (int k = 0; k < 3; ++k) {
                out[k] = toByte(sum[k] / (kSamples * kSamples));
            }
            out[3] = 255;
        }
    }
    return image;
}

// Shirt, shorts and socks take the first, second and third most common colours of the flag.
TeamKit TeamArt::kit(int teamId) {
    // Colours ranked by the share of the flag they cover, sampled on a coarse grid of a 3:2 flag.
    const Design& design = designOf(teamId);
    std::vector<std::pair<Rgb, int>> coverage;
    // 60 by 40 cells on a 3:2 flag are square, so each of the 2400 samples stands for the same
    // area.
    constexpr int columns = 60, rows = 40;
    constexpr float aspect = 1.5f;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            float y = (static_cast<float>(row) + 0.5f) / rows;
            float x = (static_cast<float>(column) + 0.5f) / columns * aspect;
            Rgb c = colourAt(design, x, y, aspect);
            auto it =
                std::find_if(coverage.begin(), coverage.end(), [c](const auto& e) { return e.first == c; });
            if (it == coverage.end()) {
                coverage.push_back({c, 1});
            } else {
                ++it->second;
            }
        }
    }
    // The stable sort keeps equal counts in the order they were found, scanning rows from the top
    // left. Team 0's three upright thirds score 800 each, so its shirt is blue, its shorts white
    // and its socks orange.
    std::stable_sort(coverage.begin(), coverage.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // The grid always yields samples, so there is at least one entry here.
    eng::Vec3 shirt = toVec(coverage[0].first);
    // A one-colour flag still gets shorts that stand apart from the shirt.
    eng::Vec3 shorts = coverage.size() > 1 ? toVec(coverage[1].first) : shirt * 0.6f;
    // A flag with only one or two visible colours gets socks that match the shirt.
    eng::Vec3 socks = coverage.size() > 2 ? toVec(coverage[2].first) : shirt;
    return {shirt, shorts, socks};
}

namespace {

constexpr std::array<eng::Vec3, 8> kSkin{{{0.98f, 0.87f, 0.77f},
                                          {0.95f, 0.80f, 0.68f},
                                          {0.89f, 0.72f, 0.58f},
                                          {0.80f, 0.60f, 0.45f},
                                          {0.69f, 0.49f, 0.34f},
                                          {0.55f, 0.37f, 0.25f},
                                          {0.42f, 0.27f, 0.18f},
                                          {0.30f, 0.19f, 0.13f}}};

constexpr std::array<eng::Vec3, 8> kHair{{{0.08f, 0.07f, 0.07f},
                                          {0.23f, 0.15f, 0.10f},
                                          {0.40f, 0.26f, 0.15f},
                                          {0.55f, 0.25f, 0.13f},
                                          {0.75f, 0.40f, 0.18f},
                                          {0.85f, 0.70f, 0.42f},
                                          {0.93f, 0.88f, 0.75f},
                                          {0.62f, 0.62f, 0.62f}}};

template <size_t N> eng::Vec3 wrapped(const std::array<eng::Vec3, N>& palette, int index) {
    int n = static_cast<int>(N);
    // The remainder of a negative number is negative in C++, so n is added before the second one.
    // With eight colours, -1 becomes 7 and 8 becomes 0.
    return palette[static_cast<size_t>(((index % n) + n) % n)];
}

} // namespace

// The count is read from the palette, as is the wrapping in faceColour, so the two stay in step
// when a colour is added.
int TeamArt::faceColourCount() {
    return static_cast<int>(kSkin.size());
}
eng::Vec3 TeamArt::faceColour(int index) {
    return wrapped(kSkin, index);
}
int TeamArt::hairColourCount() {
    return static_cast<int>(kHair.size());
}
eng::Vec3 TeamArt::hairColour(int index) {
    return wrapped(kHair, index);
}
