#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Bytes as lower-case hexadecimal digits, two a byte.
std::string toHex(std::string_view bytes);
// The bytes back; none for an odd count or a character that is not a hexadecimal digit.
std::optional<std::string> fromHex(std::string_view digits);

} // namespace eng
