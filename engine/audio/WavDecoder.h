#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct WavData {
    std::vector<std::int16_t> samples; // mono
    int sampleRate = 0;
};

// What a file holds, read from its headers alone.
struct WavInfo {
    int sampleRate = 0;
    std::size_t frames = 0; // the number of mono samples it decodes to
};

// Reads RIFF WAVE files of 16-bit PCM, mono or stereo; stereo is mixed down to mono.
class WavDecoder {
  public:
    static constexpr int kMinimumSampleRate = 8000;
    static constexpr int kMaximumSampleRate = 96000;

    // The samples, or nothing with the reason in `error`.
    static std::optional<WavData> decode(std::span<const unsigned char> bytes, std::string& error);
    // The rate and length without reading the samples; fails exactly where decode would.
    static std::optional<WavInfo> probe(std::istream& file, std::string& error);
};

} // namespace eng
