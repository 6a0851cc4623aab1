/*
 * Computes a CRC-32 one byte at a time, using a table built at compile time.
 */
#include "engine/replay/Checksum.h"

#include <array>

namespace eng {
namespace {

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            // Bits leave from the low end, so the polynomial is in its bit-reversed form.
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr auto kTable = makeTable();

} // namespace

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        c = kTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    // For empty input the two inversions cancel, giving 0.
    return c ^ 0xFFFFFFFFu;
}

} // namespace eng
