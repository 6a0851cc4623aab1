/*
 * Walks the chunks of a RIFF WAVE file to find its format and samples, then either mixes the
 * samples to mono or only counts them. decode() and probe() share locate() and differ in the
 * reader they pass, a memory copy or a stream seek and read, so both apply the same checks.
 * locate() tests each range against the file size before reading it, and readFormat() admits just
 * the layouts the sample loop handles.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/core/Text.h"

#include <cstring>
#include <istream>

namespace eng {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian, built byte by byte so that neither alignment nor the host's byte order matters:
// 0x44 0xAC gives 0xAC44, or 44100.
std::uint16_t read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t read32(const unsigned char* p) {
    return static_cast<std::uint32_t>(read16(p)) | (static_cast<std::uint32_t>(read16(p + 2)) << 16);
}

bool hasTag(const unsigned char* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

// Later code relies on what passes here: blockAlign is 2 or 4, so dividing by it never meets zero,
// and the sample rate fits an int.
std::optional<Format> readFormat(std::span<const unsigned char> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "format chunk is too short";
        return std::nullopt;
    }
    Format f;
    f.encoding = read16(&chunk[0]);
    f.channels = read16(&chunk[2]);
    f.sampleRate = read32(&chunk[4]);
    f.blockAlign = read16(&chunk[12]);
    f.bits = read16(&chunk[14]);
    // The extensible header carries the real encoding in the first two bytes of its sub-format.
    if (f.encoding == kFormatExtensible && chunk.size() >= 26) {
        f.encoding = read16(&chunk[24]);
    }
    // An extensible header too short to hold a sub-format keeps 0xFFFE and is refused here.
    if (f.encoding != kFormatPcm) {
        error = cat("unsupported encoding ", f.encoding, " (16-bit PCM expected)");
    } else if (f.bits != 16) {
        error = cat("unsupported sample size of ", f.bits, " bits (16-bit PCM expected)");
    } else if (f.channels != 1 && f.channels != 2) {
        error = cat("unsupported channel count ", f.channels, " (mono or stereo expected)");
    } else if (f.sampleRate < WavDecoder::kMinimumSampleRate ||
               f.sampleRate > WavDecoder::kMaximumSampleRate) {
        error = cat("unsupported sample rate of ", f.sampleRate, " Hz");
    } else if (f.blockAlign != f.channels * 2) {
        error = cat("block alignment ", f.blockAlign, " does not match ", f.channels, " channels of 16 bits");
    } else {
        return f;
    }
    return std::nullopt;
}

// Where the samples of a file lie, found from its chunk headers. `read` copies n bytes at an offset.
struct Layout {
    // Still at its defaults when the data chunk is found; locate() fills it in just before
    // returning.
    Format format;
    size_t dataAt = 0;
    size_t dataSize = 0;
};

// The reader gets ranges already checked against fileSize, and returns false if it still cannot
// deliver the bytes.
template <typename Read> std::optional<Layout> locate(size_t fileSize, Read read, std::string& error) {
    unsigned char head[12];
    if (fileSize < 12 || !read(0, 12, head) || !hasTag(&head[0], "RIFF") || !hasTag(&head[8], "WAVE")) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::optional<Layout> found;
    size_t at = 12;
    // Format and data may come in either order. The walk ends once both are known, so chunks after
    // that are not examined.
    while (at < fileSize && !(format && found)) {
        unsigned char chunk[8];
        if (fileSize - at < 8 || !read(at, 8, chunk)) {
            error = "file is truncated";
            return std::nullopt;
        }
        const std::uint32_t size = read32(&chunk[4]);
        const size_t body = at + 8;
        // At least 8 bytes were left for the header, so body is at most fileSize and the
        // subtraction cannot wrap.
        if (size > fileSize - body) {
            error = "file is truncated";
            return std::nullopt;
        }
        if (hasTag(chunk, "fmt ")) {
            std::vector<unsigned char> bytes(size);
            if (!read(body, size, bytes.data())) {
                error = "file is truncated";
                return std::nullopt;
            }
            format = readFormat(bytes, error);
            if (!format) {
                return std::nullopt;
            }
        } else if (hasTag(chunk, "data")) {
            found = Layout{{}, body, size};
        }
        // A 5-byte chunk with its body at 20 puts the next header at 26. If the last pad byte is
        // absent, the position lands one past fileSize and the loop simply ends.
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    if (!format) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!found) {
        error = "no data chunk";
        return std::nullopt;
    }
    // Tested after the walk because the data chunk may precede the format that gives blockAlign.
    if (found->dataSize % format->blockAlign != 0) {
        error = "data ends inside a sample frame";
        return std::nullopt;
    }
    if (found->dataSize == 0) {
        error = "no samples";
        return std::nullopt;
    }
    found->format = *format;
    return found;
}

} // namespace

std::optional<WavData> WavDecoder::decode(std::span<const unsigned char> bytes, std::string& error) {
    auto layout = locate(
        bytes.size(),
        [bytes](size_t at, size_t n, unsigned char* out) {
            std::memcpy(out, bytes.data() + at, n);
            return true;
        },
        error);
    if (!layout) {
        return std::nullopt;
    }
    const Format& format = layout->format;
    auto data = bytes.subspan(layout->dataAt, layout->dataSize);
    WavData out;
    out.sampleRate = static_cast<int>(format.sampleRate);
    const size_t frames = data.size() / format.blockAlign;
    out.samples.reserve(frames);
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = data.data() + i * format.blockAlign;
        int sum = 0;
        for (int c = 0; c < format.channels; ++c) {
            // The cast restores the sign: bytes FF FF read as 65535 and become -1.
            sum += static_cast<std::int16_t>(read16(frame + 2 * c));
        }
        // The mean of two 16-bit values fits in 16 bits. Division drops the fraction toward zero:
        // 100 and -51 give 24.
        out.samples.push_back(static_cast<std::int16_t>(sum / format.channels));
    }
    return out;
}

std::optional<WavInfo> WavDecoder::probe(std::istream& file, std::string& error) {
    file.seekg(0, std::ios::end);
    const auto end = file.tellg();
    // A stream that cannot seek reports -1, which must not reach the size_t cast below.
    if (!file || end < 0) {
        error = "read error";
        return std::nullopt;
    }
    auto layout = locate(
        static_cast<size_t>(end),
        [&file](size_t at, size_t n, unsigned char* out) {
            file.seekg(static_cast<std::streamoff>(at));
            file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
            return static_cast<bool>(file);
        },
        error);
    if (!layout) {
        return std::nullopt;
    }
    return WavInfo{static_cast<int>(layout->format.sampleRate), layout->dataSize / layout->format.blockAlign};
}

} // namespace eng
