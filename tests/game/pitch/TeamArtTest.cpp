/*
 * Checks the drawn flags, kits and colour palettes first, then the sound clips stored on disk.
 * Images are reduced to sets of byte colours or to one mean difference, so that exact and visible
 * differences can both be tested. For the sounds, readWav walks the chunks of a file and gathers
 * its length, peak and end samples in a WavInfo, which the two sound tests hold against fixed
 * limits. Its numbers mean something only when valid is true, so those tests assert that first.
 */
#include "game/pitch/TeamArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Rgb = std::tuple<int, int, int>;

Rgb pixelAt(const eng::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2]};
}

std::set<Rgb> coloursOf(const eng::Image& image) {
    std::set<Rgb> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            colours.insert(pixelAt(image, x, y));
        }
    }
    return colours;
}

// Mean absolute difference per channel, 0..255.
double difference(const eng::Image& a, const eng::Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        // Every fourth byte is alpha and is skipped, and the 0.75 in the divisor takes it out of
        // the count too: a 64 by 40 image has 10240 bytes, 7680 of them colour. Both images must
        // have the same size, because b is indexed by the length of a.
        if (i % 4 != 3) {
            sum += std::abs(a.rgba[i] - b.rgba[i]);
        }
    }
    return sum / (static_cast<double>(a.rgba.size()) * 0.75);
}

// Rounds to the nearest byte, so 0.5 becomes 127.5 and then 128. Cutting off the fraction could
// put a colour one step away from the pixel it should equal.
Rgb bytesOf(eng::Vec3 c) {
    return {static_cast<int>(std::lround(c.x * 255)), static_cast<int>(std::lround(c.y * 255)),
            static_cast<int>(std::lround(c.z * 255))};
}

} // namespace

TEST(TeamArt, FlagsHaveTheRequestedSizeAndAreOpaque) {
    // A single pixel and an upright shape stand beside the landscape sizes, so a swapped width and
    // height would show.
    for (auto [team, width, height] : {std::tuple{0, 64, 40}, {17, 1, 1}, {45, 256, 160}, {30, 40, 64}}) {
        eng::Image image = TeamArt::flag(team, width, height);
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(width) * height * 4);
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            ASSERT_EQ(image.rgba[i], 255) << "team " << team;
        }
    }
}

TEST(TeamArt, EveryPairOfFlagsDiffersVisibly) {
    std::vector<eng::Image> flags;
    for (int team = 0; team < TeamArt::teamCount; ++team) {
        flags.push_back(TeamArt::flag(team, 64, 40));
    }
    for (int a = 0; a < TeamArt::teamCount; ++a) {
        // Starting at a + 1 compares each pair once and leaves out a flag against itself, which
        // would give 0.
        for (int b = a + 1; b < TeamArt::teamCount; ++b) {
            // The mean runs over the whole picture: two flags that differ by 80 in each channel
            // over a quarter of their area score exactly 20, which is not enough.
            EXPECT_GT(difference(flags[a], flags[b]), 20.0) << "teams " << a << " and " << b;
        }
    }
}

TEST(TeamArt, EdgesAreAntiAliasedAndRenderingIsRepeatable) {
    // The star flag uses two colours; supersampled edges add the shades in between.
    eng::Image star = TeamArt::flag(37, 64, 40);
    EXPECT_GT(coloursOf(star).size(), 10u);
    for (int team = 0; team < TeamArt::teamCount; ++team) {
        EXPECT_EQ(TeamArt::flag(team, 48, 32).rgba, TeamArt::flag(team, 48, 32).rgba) << "team " << team;
    }
}

TEST(TeamArt, UnknownTeamsGetOnePlainGreyFlag) {
    eng::Image reference = TeamArt::flag(-1, 32, 20);
    std::set<Rgb> colours = coloursOf(reference);
    ASSERT_EQ(colours.size(), 1u);
    auto [r, g, b] = *colours.begin();
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    for (int team : {TeamArt::teamCount, 1000, INT_MIN, INT_MAX}) {
        EXPECT_EQ(TeamArt::flag(team, 32, 20).rgba, reference.rgba) << "team " << team;
    }
    // Without this, a flag function that drew grey for real teams as well would pass.
    EXPECT_NE(TeamArt::flag(0, 32, 20).rgba, reference.rgba);
}

TEST(TeamArt, SizesBelowOnePixelGiveAnEmptyImage) {
    for (auto [width, height] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {10, -1}}) {
        eng::Image image = TeamArt::flag(3, width, height);
        // One bad side is enough to empty the image, and the good side must then read 0 too, not
        // the 10 that was asked for.
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(TeamArt, KitsAreDressedInTheirFlagsColours) {
    for (int team = 0; team < TeamArt::teamCount; ++team) {
        TeamKit kit = TeamArt::kit(team);
        std::set<Rgb> flagColours = coloursOf(TeamArt::flag(team, 60, 40));
        for (eng::Vec3 part : {kit.shirt, kit.shorts, kit.socks}) {
            // The match is exact to the byte, so a kit colour one step off in one channel fails.
            EXPECT_TRUE(flagColours.count(bytesOf(part))) << "team " << team;
        }
        // Socks are left out on purpose of this contrast rule and may repeat the shirt or the
        // shorts.
        EXPECT_NE(bytesOf(kit.shirt), bytesOf(kit.shorts)) << "team " << team;
    }
    // A flag that is mostly one colour puts that colour on the shirt.
    EXPECT_EQ(bytesOf(TeamArt::kit(37).shirt), pixelAt(TeamArt::flag(37, 60, 40), 1, 1));
    // An unknown team's flag has a single colour, so its kit cannot be held to the flag check
    // above; two different parts are all that is required.
    TeamKit unknown = TeamArt::kit(-3);
    EXPECT_NE(bytesOf(unknown.shirt), bytesOf(unknown.shorts));
}

TEST(TeamArt, FaceAndHairPalettesWrapAnyIndex) {
    struct Palette {
        int count;
        // A function pointer lets the face and hair palettes run through the same checks.
        eng::Vec3 (*colour)(int);
    };
    for (Palette p : {Palette{TeamArt::faceColourCount(), TeamArt::faceColour},
                      Palette{TeamArt::hairColourCount(), TeamArt::hairColour}}) {
        ASSERT_GE(p.count, 4);
        std::set<Rgb> distinct;
        for (int i = 0; i < p.count; ++i) {
            eng::Vec3 c = p.colour(i);
            for (float channel : {c.x, c.y, c.z}) {
                EXPECT_GE(channel, 0.0f);
                EXPECT_LE(channel, 1.0f);
            }
            distinct.insert(bytesOf(c));
        }
        // Fewer distinct values than entries would mean that two entries round to the same bytes.
        EXPECT_EQ(distinct.size(), static_cast<size_t>(p.count));
        EXPECT_EQ(p.colour(p.count), p.colour(0));
        // The remainder of a negative number is negative in C++ (-1 % 4 is -1), so a plain
        // remainder would index before the first entry.
        EXPECT_EQ(p.colour(-1), p.colour(p.count - 1));
        // INT_MIN has no positive counterpart in an int, so wrapping by way of the absolute value
        // would overflow here.
        EXPECT_TRUE(distinct.count(bytesOf(p.colour(INT_MIN))));
        EXPECT_TRUE(distinct.count(bytesOf(p.colour(INT_MAX))));
    }
}

namespace {

// What the game's audio layer relies on in a generated clip.
struct WavInfo {
    // Stays false unless a data chunk follows an accepted format chunk; the fields below then keep
    // their zeros.
    bool valid = false;
    double seconds = 0;
    int peak = 0;
    int first = 0, last = 0; // samples
    double endLoudness = 0;  // mean magnitude of the last 50 ms
};

// Reads a little-endian number of up to four bytes, highest byte first: 44 AC 00 00 in hex gives
// 0xAC44, which is 44100. The caller must make sure the bytes exist.
std::uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int k = bytes - 1; k >= 0; --k) {
        v = (v << 8) | b[at + static_cast<size_t>(k)];
    }
    return v;
}

WavInfo readWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. A file that
    // cannot be opened gives an empty vector, which the size check below reports as not valid.
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    WavInfo info;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        return info;
    }
    bool pcmMono16 = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        size_t size = le(b, at + 4, 4);
        size_t body = at + 8;
        // A chunk that claims more bytes than the file holds ends the walk, which keeps the sample
        // loop inside the buffer.
        if (body + size > b.size()) {
            return info;
        }
        if (id == "fmt " && size >= 16) {
            // The fields are the format tag (1 is PCM), the channel count, the sample rate and, at
            // offset 14, the bits per sample. The size check of 16 covers that last field.
            pcmMono16 = le(b, body, 2) == 1 && le(b, body + 2, 2) == 1 && le(b, body + 4, 4) == 44100 &&
                        le(b, body + 14, 2) == 16;
        } else if (id == "data" && pcmMono16) {
            info.valid = true;
            info.seconds = static_cast<double>(size / 2) / 44100.0;
            // 2205 samples are 50 ms at 44100 Hz. A shorter clip uses all it has, so the mean is
            // still divided by the right number, and an empty one never enters the loop.
            const size_t count = size / 2, endCount = std::min<size_t>(count, 2205);
            for (size_t n = 0; n < count; ++n) {
                // The cast through 16 bits restores the sign, turning 0xFFFF into -1.
                int sample = static_cast<std::int16_t>(le(b, body + 2 * n, 2));
                info.peak = std::max(info.peak, std::abs(sample));
                if (n >= count - endCount) {
                    info.endLoudness += std::abs(sample) / static_cast<double>(endCount);
                }
                info.last = sample;
                if (n == 0) {
                    info.first = sample;
                }
            }
            return info;
        }
        // RIFF chunks are padded to an even length and the padding is not in the stated size: a
        // body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    return info;
}

} // namespace

TEST(GeneratedSounds, EveryClipIsAValidWavOfSensibleLengthBelowFullScale) {
    struct Expected {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Expected clips[] = {
        {"whistle_start.wav", 0.5, 1.5}, {"whistle_finish.wav", 1.5, 3.0}, {"kick.wav", 0.1, 0.6},
        {"post_hit.wav", 0.5, 2.5},      {"unit_hit.wav", 0.05, 0.4},      {"ball_hit.wav", 0.1, 0.5},
        {"goal_cheer_1.wav", 2.0, 4.0},  {"goal_cheer_2.wav", 2.0, 4.0},   {"goal_cheer_3.wav", 2.0, 4.0},
        {"crowd_chant_1.wav", 3.0, 6.0}, {"crowd_chant_2.wav", 3.0, 6.0},  {"crowd_chant_3.wav", 3.0, 6.0},
        {"crowd_chant_4.wav", 3.0, 6.0}, {"coin.wav", 0.2, 1.2},           {"tap.wav", 0.03, 0.3},
        {"card.wav", 0.2, 0.8},          {"refusal.wav", 0.2, 0.8},        {"goal_banner.wav", 0.8, 2.5},
        {"music_menu.wav", 15, 40},      {"music_match_1.wav", 15, 40},    {"music_match_2.wav", 15, 40},
    };
    for (const Expected& clip : clips) {
        WavInfo info = readWav(std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds" / clip.name);
        ASSERT_TRUE(info.valid) << clip.name;
        EXPECT_GE(info.seconds, clip.minSeconds) << clip.name;
        EXPECT_LE(info.seconds, clip.maxSeconds) << clip.name;
        // Audible, yet clear of full scale so nothing clips.
        EXPECT_GT(info.peak, 8000) << clip.name;
        // Full scale for 16 bits is 32767, so this leaves a margin of more than 1700 steps.
        EXPECT_LT(info.peak, 31000) << clip.name;
    }
}

TEST(GeneratedSounds, MusicLoopsRunOnFromTheirEndIntoTheirStart) {
    for (const char* name : {"music_menu.wav", "music_match_1.wav", "music_match_2.wav"}) {
        WavInfo info = readWav(std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds" / name);
        ASSERT_TRUE(info.valid) << name;
        // still playing at its end (no fade-out gap at the seam) and no jump from last sample to first
        EXPECT_GT(info.endLoudness, 500) << name;
        // 1500 is just under 5 percent of full scale.
        EXPECT_LT(std::abs(info.first - info.last), 1500) << name;
    }
}
