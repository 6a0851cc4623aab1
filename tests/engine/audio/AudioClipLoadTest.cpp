/*
 * Checks how WAV files become clips and how the cache keeps them. The tests build files byte by
 * byte, write them to a temporary folder and load them from there, so the real file reading is
 * exercised. A refused file gives a null clip and a logged reason, and the tests look at both. The
 * cache tests change the folder between two loads to tell a remembered clip from one that was read
 * again.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/WavBytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

using eng::AudioClip;
using eng::AudioClipCache;
using eng::Log;
using wavtest::Layout;
using wavtest::wavBytes;

namespace {

class AudioClipLoadTest : public ::testing::Test {
  protected:
    // Messages left by an earlier test would otherwise satisfy the Log::contains checks.
    void SetUp() override { Log::clear(); }
    TempFolder folder;
};

TEST_F(AudioClipLoadTest, MonoKeepsSamplesAndRate) {
    // Includes both ends of the 16-bit range, which have to come back unscaled and unclipped.
    const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
    auto clip = AudioClip::loadWav(folder.write("blip.wav", wavBytes(samples)));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "blip");
    EXPECT_EQ(clip->samples(), samples);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(clip->length(), 6.0 / 22050);
}

TEST_F(AudioClipLoadTest, StereoIsMixedDownToMono) {
    // Frames (left, right): the mono sample is their average.
    const std::vector<std::int16_t> frames = {1000, 3000, -32768, -32768, 32767, 32767, 100, -101};
    auto clip = AudioClip::loadWav(folder.write("pair.wav", wavBytes(frames, Layout{1, 2, 44100, 16})));
    ASSERT_NE(clip, nullptr);
    // 1000 and 3000 average to 2000. Two samples of -32768 add up to -65536, so the sum needs more
    // than 16 bits. 100 and -101 add up to -1, and half of that is rounded towards zero, to 0.
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{2000, -32768, 32767, 0}));
    EXPECT_EQ(clip->sampleRate(), 44100);
    // Length counts frames, not single samples: eight samples in two channels last four frames.
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 44100);
}

TEST_F(AudioClipLoadTest, SkipsUnknownChunksWithTheirPadding) {
    auto plain = wavBytes({5, 6, 7});
    // An odd-sized chunk between the format and the data chunk, padded to an even length.
    std::vector<unsigned char> bytes(plain.begin(), plain.begin() + 36);
    wavtest::putTag(bytes, "LIST");
    // The size leaves out the padding byte, so a reader has to move on by 4 bytes, not 3.
    // Otherwise it would take the zero for the start of the next chunk's tag.
    wavtest::put32(bytes, 3);
    bytes.insert(bytes.end(), {'a', 'b', 'c', 0});
    // The data chunk starts at byte 36, after 12 bytes of RIFF header and 24 bytes of format
    // chunk.
    bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
    auto clip = AudioClip::loadWav(folder.write("tagged.wav", bytes));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), (std::vector<std::int16_t>{5, 6, 7}));
}

struct BadFileCase {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes its bytes by value, so the caller's copy stays whole. A size beyond the end would add
// zeros instead of cutting.
std::vector<unsigned char> cut(std::vector<unsigned char> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Ends exactly where the data chunk would begin, so the file breaks off between chunks and counts
// as lacking one, not as truncated.
std::vector<unsigned char> withoutDataChunk() {
    return cut(wavBytes({1, 2}), 36);
}

// Joins the case parameter to the fixture above, which brings the cleared log and the folder
// along.
class BadWavFile : public AudioClipLoadTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadWavFile, IsRefusedWithItsReason) {
    const auto& c = GetParam();
    const std::string path = folder.write("bad.wav", c.bytes);
    EXPECT_EQ(AudioClip::loadWav(path), nullptr);
    EXPECT_TRUE(Log::contains("Cannot load sound \"" + path + "\": " + c.reason)) << Log::lines().back();
}

const std::vector<std::int16_t> kHundred(100, 1234);

// A hundred samples take 200 bytes after 44 bytes of headers. A cut at 150 therefore falls inside
// the samples, one at 40 inside the data chunk's 8-byte header and one at 30 inside the format
// chunk. In HalfAStereoFrame three 16-bit samples make 6 bytes, which is one 4-byte frame and half
// of another.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWavFile,
    ::testing::Values(BadFileCase{"TruncatedData", cut(wavBytes(kHundred), 150), "file is truncated"},
                      BadFileCase{"TruncatedChunkHeader", cut(wavBytes(kHundred), 40), "file is truncated"},
                      BadFileCase{"TruncatedFormat", cut(wavBytes(kHundred), 30), "file is truncated"},
                      BadFileCase{"NotWave",
                                  {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
                                  "not a RIFF WAVE file"},
                      BadFileCase{"Empty", {}, "not a RIFF WAVE file"},
                      BadFileCase{"EightBit", wavBytes(kHundred, Layout{1, 1, 22050, 8}),
                                  "unsupported sample size of 8 bits"},
                      BadFileCase{"Float", wavBytes(kHundred, Layout{3, 1, 22050, 32}),
                                  "unsupported encoding 3"},
                      BadFileCase{"ThreeChannels", wavBytes(kHundred, Layout{1, 3, 22050, 16}),
                                  "unsupported channel count 3"},
                      BadFileCase{"SampleRateTooLow", wavBytes(kHundred, Layout{1, 1, 1000, 16}),
                                  "unsupported sample rate of 1000 Hz"},
                      BadFileCase{"NoDataChunk", withoutDataChunk(), "no data chunk"},
                      BadFileCase{"NoSamples", wavBytes({}), "no samples"},
                      BadFileCase{"HalfAStereoFrame", wavBytes({1, 2, 3}, Layout{1, 2, 22050, 16}),
                                  "data ends inside a sample frame"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AudioClipLoadTest, MissingFileIsAnError) {
    const std::string path = (folder.path() / "absent.wav").string();
    EXPECT_EQ(AudioClip::loadWav(path), nullptr);
    EXPECT_TRUE(Log::contains("Cannot load sound \"" + path + "\": file is missing or unreadable"));
}

TEST_F(AudioClipLoadTest, CacheReadsEachClipOnce) {
    AudioClipCache cache(folder.path());
    const std::string path = folder.write("beep.wav", wavBytes({1, 2, 3}));
    auto first = cache.load("beep");
    ASSERT_NE(first, nullptr);
    // With the file gone, a second read would fail, so the same pointer can come only from the
    // cache.
    std::filesystem::remove(path);
    EXPECT_EQ(cache.load("beep"), first);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(AudioClipLoadTest, CacheTriesAgainAfterAFailure) {
    AudioClipCache cache(folder.path());
    EXPECT_EQ(cache.load("later"), nullptr);
    EXPECT_TRUE(Log::contains("file is missing or unreadable"));
    // A failure is not remembered. If it were, the file written next would never be looked at.
    EXPECT_EQ(cache.size(), 0u);
    folder.write("later.wav", wavBytes({4}));
    auto clip = cache.load("later");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), std::vector<std::int16_t>{4});
}

TEST_F(AudioClipLoadTest, CacheFindsClipsInSubfolders) {
    std::filesystem::create_directory(folder.path() / "voices");
    folder.write("voices/goal_1.wav", wavBytes({9, 9}));
    AudioClipCache cache(folder.path());
    auto clip = cache.load("voices/goal_1");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples().size(), 2u);
}

TEST_F(AudioClipLoadTest, CacheRefusesNamesThatLeaveItsFolder) {
    // A clip sits right outside the cache's folder; no name may reach it.
    folder.write("outside.wav", wavBytes({1}));
    std::filesystem::create_directory(folder.path() / "sounds");
    AudioClipCache cache(folder.path() / "sounds");
    // Covers a step to the parent folder, an absolute path, empty path parts, an empty name and
    // names with a dot. The two that lead to the outside clip would find a real file if the check
    // let them through.
    for (const std::string& name :
         std::vector<std::string>{"../outside", (folder.path() / "outside").string(), "a//b", "sub/", "",
                                  "outside.wav", ".hidden"}) {
        // Without this, the message for the previous name would still be in the log.
        Log::clear();
        EXPECT_EQ(cache.load(name), nullptr) << name;
        EXPECT_TRUE(Log::contains("Cannot load sound \"" + name + "\": not a valid sound name")) << name;
    }
}

TEST_F(AudioClipLoadTest, GeneratedContentLoadsOnceByName) {
    auto kick = AudioClip::load("kick");
    ASSERT_NE(kick, nullptr) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_GT(kick->length(), 0);
    // Compares pointers, not contents: both calls have to hand out the same clip.
    EXPECT_EQ(AudioClip::load("kick"), kick);
    EXPECT_EQ(AudioClip::load("no_such_sound"), nullptr);
    EXPECT_TRUE(Log::contains("no_such_sound.wav\": file is missing or unreadable"));
}

TEST(AudioClipTest, NeedsAPositiveSampleRate) {
    // Length is the sample count divided by the rate, so a rate of zero would leave it without a
    // meaning.
    EXPECT_THROW(AudioClip("broken", {1, 2}, 0), std::invalid_argument);
}

} // namespace
