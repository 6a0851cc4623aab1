/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and writes it
 * in one go. The helpers append bytes in little-endian order whatever the host's own order, as the
 * format requires.
 */
#include "content/generators/synth/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace synth {

namespace {

void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

void putTag(std::vector<char>& out, const char* tag) {
    // Copies exactly four characters, without the terminator.
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool writeWav(const std::string& path, const Signal& signal) {
    constexpr std::uint16_t channels = 1, bits = 16;
    constexpr std::uint32_t blockAlign = channels * bits / 8;
    auto dataBytes = static_cast<std::uint32_t>(signal.size() * blockAlign);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: 44 header bytes minus the first 8, plus the data. One second
    // of sound gives 36 + 88200 = 88236.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : signal) {
        long q = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        // Going through the signed type keeps the two's complement pattern: -1 is stored as FF FF.
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace synth
