/*
 * Builds a WAV file in memory, field by field, so that tests can choose both the samples and what
 * the header claims about them.
 */
#pragma once

#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace wavtest {

// The low byte goes first, as RIFF requires: 22050 is 0x5622 and becomes 22 56.
inline void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

inline void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void putTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(tag[i]));
    }
}

struct Layout {
    unsigned encoding = 1;
    unsigned channels = 1;
    std::uint32_t sampleRate = 22050;
    unsigned bits = 16;
};

// A RIFF WAVE file with one format chunk and one data chunk holding `samples` (interleaved).
inline std::vector<unsigned char> wavBytes(const std::vector<std::int16_t>& samples, Layout layout = {}) {
    const unsigned blockAlign = layout.channels * layout.bits / 8;
    // Two bytes per sample whatever the layout says, so another bit depth changes only the header
    // fields.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data chunk's head make 36.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, layout.encoding);
    put16(out, layout.channels);
    put32(out, layout.sampleRate);
    put32(out, layout.sampleRate * blockAlign);
    put16(out, blockAlign);
    put16(out, layout.bits);
    putTag(out, "data");
    put32(out, dataBytes);
    for (auto s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

} // namespace wavtest
