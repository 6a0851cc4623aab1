/*
 * Checks the text that cat() makes from numbers, characters, booleans and strings, alone and
 * joined.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using eng::cat;

namespace {

struct TextCase {
    std::string actual;
    std::string expected;
};

TEST(Text, NumbersInTheirShortestForm) {
    // Floats take the fewest digits that read back as the same float, so a third is 0.33333334.
    // 123456789 has no exact float, and its nearest neighbour 123456792 is printed. Very large and
    // very small values switch to an exponent, as 1e+15 and 1e-06 do. An unsigned char prints as a
    // number but a char as a letter, and booleans are capitalized.
    const TextCase cases[] = {
        {cat(9.0f), "9"},
        {cat(8.5f), "8.5"},
        {cat(0.1f), "0.1"},
        {cat(1.0f / 3), "0.33333334"},
        {cat(-3.25f), "-3.25"},
        {cat(-9.0f), "-9"},
        {cat(0.0f), "0"},
        {cat(100000.0f), "100000"},
        {cat(1000000.0f), "1000000"},
        {cat(-2000000.0f), "-2000000"},
        {cat(123456789.0f), "123456792"},
        {cat(16777216.0f), "16777216"},
        {cat(1e15f), "1e+15"},
        {cat(2.5e20f), "2.5e+20"},
        {cat(0.0001f), "0.0001"},
        {cat(0.00025f), "0.00025"},
        {cat(0.00001f), "0.00001"},
        {cat(1e-6f), "1e-06"},
        {cat(-1.5e-7f), "-1.5e-07"},
        {cat(0.1), "0.1"},
        {cat(1e6), "1000000"},
        {cat(123456789012.5), "123456789012.5"},
        {cat(1e21), "1e+21"},
        {cat(std::numeric_limits<float>::infinity()), "inf"},
        {cat(42), "42"},
        {cat(-7), "-7"},
        {cat(9000000000LL), "9000000000"},
        {cat(static_cast<unsigned char>(200)), "200"},
        {cat(true, "/", false), "True/False"},
        {cat('x'), "x"},
        {cat("Time: ", 9.5f, " s, round ", 2, std::string(" of "), std::string_view("3")),
         "Time: 9.5 s, round 2 of 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
}

} // namespace
