/*
 * Turns a seed into a square PNG with only a hash helper. avatarPng reads hex digits of the seed's
 * SHA-256 as colour and tile choices, paints raw rows, and wraps them in PNG chunks, so equal
 * seeds and sizes give equal bytes. chunk adds length and checksum around each part, and
 * zlibStored supplies the zlib container that PNG requires around pixel data.
 */
#include "services/backend/AvatarPicture.h"

#include "services/backend/Crypto.h"

#include <array>

namespace backend {

namespace {

// Leaves out the final inversion of the standard CRC, so chunk() applies it to the result.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // PNG's checksum covers type and data but not the length, so the start is taken after the
    // length is written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

// zlib stream of stored (uncompressed) blocks: pictures are small and this needs no library.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t pos = 0;
    // A block length has 16 bits: 70000 bytes become blocks of 65535 and 4465, the second marked
    // last. Testing at the end gives empty input its one final block.
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        out.push_back(last ? 1 : 0);
        // Block lengths go low byte first, then complemented; put32 writes high byte first.
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(n >> 8));
        out.push_back(static_cast<std::uint8_t>(~n));
        out.push_back(static_cast<std::uint8_t>(~n >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which ends a zlib stream.
    std::uint32_t a = 1, b = 0;
    for (auto byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> avatarPng(const std::string& seed, int size) {
    std::string digest = crypto::sha256Hex(seed);
    auto nibble = [&](std::size_t i) {
        char c = digest[i % digest.size()];
        return c <= '9' ? c - '0' : c - 'a' + 10;
    };
    // A digit gives 60 to 240, so the cast to a byte loses nothing.
    const std::uint8_t colour[3] = {static_cast<std::uint8_t>(60 + nibble(0) * 12),
                                    static_cast<std::uint8_t>(60 + nibble(1) * 12),
                                    static_cast<std::uint8_t>(60 + nibble(2) * 12)};
    const std::uint8_t paper[3] = {236, 238, 240};
    constexpr int cells = 5;
    // Size 128 gives margin 12 and cell 20, so tiles cover pixels 12 to 111 and the rest is paper.
    // A size below 5 would make cell 0, the divisor below.
    const int margin = size / 10;
    const int cell = (size - 2 * margin) / cells;

    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(size) * (size * 3 + 1));
    for (int y = 0; y < size; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < size; ++x) {
            int cx = (x - margin) / cell, cy = (y - margin) / cell;
            // Division rounds towards zero, so pixels just before the margin also get cell 0; the
            // margin tests keep them out.
            bool inside = x >= margin && y >= margin && cx < cells && cy < cells;
            // Columns 3 and 4 reuse 1 and 0, which makes the halves match.
            int mirrored = cx < 3 ? cx : cells - 1 - cx;
            bool filled = inside && (nibble(static_cast<std::size_t>(3 + cy * 3 + mirrored)) & 1);
            const std::uint8_t* rgb = filled ? colour : paper;
            raw.insert(raw.end(), rgb, rgb + 3);
        }
    }
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(size));
    put32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlibStored(raw));
    chunk(png, "IEND", {});
    return png;
}

} // namespace backend
