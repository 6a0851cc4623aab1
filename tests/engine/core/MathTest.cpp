/*
 * Pins down the rotation conventions, the reading back of Euler angles and the easing curve.
 * Tables of named cases feed two parameterized suites: one turns a vector and compares where it
 * lands, the other converts angles to a quaternion and back. Plain tests then check that the Euler
 * form equals three single-axis turns and that inverse, normalization and clamping hold.
 * Comparisons go through near() and sameRotation(), since float results are seldom exact.
 */
#include "engine/core/Math.h"
#include "tests/engine/core/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Quat;
using eng::Vec3;

namespace {

// These stand above the tables that copy them, because objects in one file are initialized from
// top to bottom.
const Vec3 kRight{1, 0, 0};
const Vec3 kUp{0, 1, 0};
const Vec3 kForward{0, 0, 1};

struct ImageCase {
    const char* name;
    Vec3 degrees;
    Vec3 input;
    Vec3 expected;
};

void PrintTo(const ImageCase& c, std::ostream* os) {
    *os << c.name;
}

// Left-handed, y up: a positive turn about z takes right to up, about x takes up to forward,
// about y takes forward to right. Mixed cases tell the order z, then x, then y apart.
const ImageCase kImageCases[] = {
    {"Identity", {0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    {"ZTurnsRightToUp", {0, 0, 90}, kRight, kUp},
    {"XTurnsUpToForward", {90, 0, 0}, kUp, kForward},
    {"YTurnsForwardToRight", {0, 90, 0}, kForward, kRight},
    {"YTurnsRightToBack", {0, 90, 0}, kRight, {0, 0, -1}},
    {"NegativeAngle", {0, 0, -90}, kRight, {0, -1, 0}},
    {"HalfTurn", {180, 0, 0}, kUp, {0, -1, 0}},
    {"ZBeforeX", {90, 0, 90}, kRight, kForward},
    {"XBeforeY", {90, 90, 0}, kUp, kRight},
    {"ZThenXThenY", {90, 90, 90}, kRight, kRight},
    {"FullTurnsVanish", {360, -720, 1080}, {1, 2, 3}, {1, 2, 3}},
};

class EulerImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(EulerImage, MovesVectorsWhereExpected) {
    const ImageCase& c = GetParam();
    // The vector form and the three-number form must agree, so each case runs through both.
    EXPECT_TRUE(near(Quat::euler(c.degrees) * c.input, c.expected));
    EXPECT_TRUE(near(Quat::euler(c.degrees.x, c.degrees.y, c.degrees.z) * c.input, c.expected));
}

INSTANTIATE_TEST_SUITE_P(Math, EulerImage, ::testing::ValuesIn(kImageCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

struct AnglesCase {
    const char* name;
    Vec3 degrees;
    // The angles eulerAngles() reads back, when they are unique (away from x = ±90).
    bool unique;
    // Not looked at when the flag above is false, so such cases leave it empty.
    Vec3 expectedAngles;
};

void PrintTo(const AnglesCase& c, std::ostream* os) {
    *os << c.name;
}

// Angles read back lie from 0 up to but not including 360, so 400 returns as 40, 730 as 10 and
// -89.7 as 270.3. An x of 120 comes back as 60 with y and z both at 180, which is the same
// rotation. At x = 90 or -90 the y and z turns share one axis and many pairs fit, so only the
// rotation is compared there.
const AnglesCase kAnglesCases[] = {
    {"Zero", {0, 0, 0}, true, {0, 0, 0}},
    {"Mixed", {30, 45, 60}, true, {30, 45, 60}},
    {"NegativeAnglesWrap", {-30, -45, -60}, true, {330, 315, 300}},
    {"BeyondAFullTurn", {20, 400, 730}, true, {20, 40, 10}},
    {"OnlyY", {0, 270, 0}, true, {0, 270, 0}},
    {"OnlyZ", {0, 0, 181}, true, {0, 0, 181}},
    {"SmallNegativeStaysBelow360", {-0.001f, 0, 0}, true, {359.999f, 0, 0}},
    {"NearGimbalLock89", {89, 30, 40}, true, {89, 30, 40}},
    {"NearGimbalLock89_5", {89.5f, 30, 40}, true, {89.5f, 30, 40}},
    {"NearGimbalLock89_9", {89.9f, 120, 75}, true, {89.9f, 120, 75}},
    {"NearGimbalLockBelow", {-89.7f, 10, 200}, true, {270.3f, 10, 200}},
    {"GimbalLockUp", {90, 30, 40}, false, {}},
    {"GimbalLockDown", {-90, 30, 40}, false, {}},
    {"XBeyond90FlipsTheOthers", {120, 0, 0}, true, {60, 180, 180}},
};

class EulerAngles : public ::testing::TestWithParam<AnglesCase> {};

TEST_P(EulerAngles, RoundTripGivesTheSameRotation) {
    const AnglesCase& c = GetParam();
    Quat q = Quat::euler(c.degrees);
    Vec3 angles = q.eulerAngles();
    for (float a : {angles.x, angles.y, angles.z}) {
        // An angle just under zero must not round up to 360 itself; the case with x = -0.001 tests
        // this.
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // Compared as rotations, which works for every case, including those where the angles
    // themselves are not unique.
    EXPECT_TRUE(sameRotation(Quat::euler(angles), q, 2e-4f))
        << "read back " << angles.x << ", " << angles.y << ", " << angles.z;
    if (c.unique) {
        // Distance around the circle: 359.999 and 0.001 are 0.002 apart, not 359.998.
        auto circular = [](float a, float b) {
            float d = std::fmod(std::abs(a - b), 360.0f);
            return std::min(d, 360.0f - d);
        };
        EXPECT_LT(circular(angles.x, c.expectedAngles.x), 0.02f) << angles.x;
        EXPECT_LT(circular(angles.y, c.expectedAngles.y), 0.02f) << angles.y;
        EXPECT_LT(circular(angles.z, c.expectedAngles.z), 0.02f) << angles.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Math, EulerAngles, ::testing::ValuesIn(kAnglesCases),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(Math, EulerIsTheCompositionOfAxisTurnsZThenXThenY) {
    const Vec3 samples[] = {{10, 20, 30}, {-75, 130, 5}, {89.9f, -40, 170}, {200, 300, -250}};
    const Vec3 probe{0.3f, -1.2f, 2.5f};
    for (Vec3 d : samples) {
        // The innermost turn acts first, so z is applied, then x, then y. The check below it
        // multiplies the three quaternions in the same order before they meet a vector.
        Vec3 stepwise = Quat::angleAxis(d.y, kUp) *
                        (Quat::angleAxis(d.x, kRight) * (Quat::angleAxis(d.z, kForward) * probe));
        EXPECT_TRUE(near(Quat::euler(d) * probe, stepwise)) << d.x << ", " << d.y << ", " << d.z;
        EXPECT_TRUE(sameRotation(Quat::euler(d), Quat::angleAxis(d.y, kUp) * Quat::angleAxis(d.x, kRight) *
                                                     Quat::angleAxis(d.z, kForward)));
    }
}

TEST(Math, InverseUndoesARotationAndAxesNeedNotBeUnit) {
    Quat q = Quat::euler(25, -70, 140);
    Vec3 v{1, -2, 0.5f};
    EXPECT_TRUE(near(q.inverse() * (q * v), v));
    // The axis is five units long yet must give the same turn as the unit axis.
    EXPECT_TRUE(sameRotation(Quat::angleAxis(30, {0, 0, 5}), Quat::angleAxis(30, kForward)));
    // A quaternion with only w set is the identity once scaled to length one.
    EXPECT_TRUE(sameRotation(Quat{0, 0, 0, 2}.normalized(), Quat::identity()));
}

struct SmoothCase {
    float a, b, t, expected;
};

// The expected values follow t * t * (3 - 2t), with t first pinned to 0..1. At t = 0.25 that is
// 0.0625 * 2.5 = 0.15625, so 0 to 10 gives 1.5625 and 10 to 0 gives 8.4375.
TEST(Math, SmoothstepEasesAndClampsT) {
    const SmoothCase cases[] = {
        {0, 10, -1, 0}, {0, 10, 0, 0},  {0, 10, 0.25f, 1.5625f}, {0, 10, 0.5f, 5},
        {0, 10, 1, 10}, {0, 10, 3, 10}, {10, 0, 0.25f, 8.4375f}, {-2, 2, 0.5f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(eng::smoothstep(c.a, c.b, c.t), c.expected, 1e-5f) << c.a << " " << c.b << " " << c.t;
    }
}

} // namespace
