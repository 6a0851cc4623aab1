#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

// CRC-32 (the polynomial of zip and PNG), to tell a damaged or changed file from a good one.
std::uint32_t crc32(std::string_view bytes);

} // namespace eng
