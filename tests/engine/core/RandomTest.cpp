/*
 * Checks that seeded draws repeat and that both forms of range() stay within their ends while
 * still reaching them. The generator is one shared static source, so each test seeds it before
 * drawing. Fixed seeds make the statistical checks give the same result on each run.
 */
#include "engine/core/Random.h"
#include "engine/app/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

using eng::Random;

namespace {

// Seeding inside the call makes the result depend on the seed alone, whatever was drawn before.
std::vector<float> draws(std::uint64_t seed, int n) {
    Random::seed(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::value());
    }
    return out;
}

TEST(Random, SeededDrawsRepeat) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    EXPECT_NE(draws(7, 50), draws(8, 50));
    float firstOfSeven = draws(7, 1)[0];
    // Moves the source off seed 7, so the match below can only come from the engine's own seeding.
    Random::seed(99);
    eng::Engine engine(eng::Engine::Options{7});
    EXPECT_EQ(Random::value(), firstOfSeven) << "the engine seeds the source from its options";
}

// These seeds draw the very ends of value() first; they show that range() stays inside its ends
// even where float rounding of a + (b - a) * 1 lands past b.
constexpr std::uint64_t kSeedDrawingOne = 8280086;
constexpr std::uint64_t kSeedDrawingZero = 15115159;

TEST(Random, FloatRangeStaysWithinItsEnds) {
    // If the generator ever changes, these two seeds lose their meaning, and the test stops here
    // instead of passing without reaching the ends.
    ASSERT_EQ(draws(kSeedDrawingOne, 1)[0], 1.0f);
    ASSERT_EQ(draws(kSeedDrawingZero, 1)[0], 0.0f);
    struct Range {
        float a, b;
    };
    const Range ranges[] = {{-82.9911575f, 65.9206696f},
                            {6, 12},
                            {0, 1},
                            {12, 6},
                            {-1, -0.5f},
                            {3, 3},
                            {0.1f, 0.7f},
                            {-1e7f, 0.6f}};
    for (auto [a, b] : ranges) {
        SCOPED_TRACE(testing::Message() << a << " .. " << b);
        // Ends may come in either order, as in {12, 6}, so the bounds are sorted before comparing.
        float low = std::min(a, b), high = std::max(a, b);
        for (auto seed : {kSeedDrawingOne, kSeedDrawingZero}) {
            Random::seed(seed);
            float r = Random::range(a, b);
            EXPECT_GE(r, low);
            EXPECT_LE(r, high);
        }
        Random::seed(1);
        // Starting each at the opposite end lets the first draw replace both.
        float seenLow = high, seenHigh = low;
        for (int i = 0; i < 20000; ++i) {
            float r = Random::range(a, b);
            ASSERT_GE(r, low);
            ASSERT_LE(r, high);
            seenLow = std::min(seenLow, r);
            seenHigh = std::max(seenHigh, r);
        }
        // Within one hundredth of the span: for 6 to 12 the lowest of the 20000 draws must be at
        // most 6.06. For {3, 3} the span is zero and both checks ask for exactly 3.
        EXPECT_LE(seenLow, low + (high - low) * 0.01f) << "draws reach the low end";
        EXPECT_GE(seenHigh, high - (high - low) * 0.01f) << "draws reach the high end";
    }
    Random::seed(kSeedDrawingOne);
    // The float literals select the float form; whole numbers would call the one for integers.
    EXPECT_EQ(Random::range(6.0f, 12.0f), 12.0f);
    Random::seed(kSeedDrawingZero);
    EXPECT_EQ(Random::range(6.0f, 12.0f), 6.0f);
}

TEST(Random, IntRangeCoversBothEndsEvenly) {
    Random::seed(3);
    std::map<int, int> histogram;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        ++histogram[Random::range(15, 34)];
    }
    ASSERT_EQ(histogram.size(), 20u);
    EXPECT_EQ(histogram.begin()->first, 15);
    EXPECT_EQ(histogram.rbegin()->first, 34);
    for (auto [value, count] : histogram) {
        // 40000 draws over the 20 values from 15 to 34 give 2000 each, and a fifth of that, 400,
        // is allowed either way.
        EXPECT_NEAR(count, kDraws / 20, kDraws / 20 / 5) << value;
    }
}

TEST(Random, IntRangeEdges) {
    Random::seed(4);
    std::map<int, int> reversed;
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(Random::range(5, 5), 5);
        // Reversed ends cover the same values, here the six from -2 to 3.
        ++reversed[Random::range(3, -2)];
        int wide = Random::range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (void)wide; // any int is in range; the point is that the span does not overflow
    }
    EXPECT_EQ(reversed.size(), 6u);
    EXPECT_EQ(reversed.begin()->first, -2);
    EXPECT_EQ(reversed.rbegin()->first, 3);
}

} // namespace
