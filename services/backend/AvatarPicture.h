#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace backend {

// The social stand-in's profile pictures: a symmetric pattern of coloured tiles derived from the
// account, as a PNG file, so every account has its own recognisable face without uploads.
std::vector<std::uint8_t> avatarPng(const std::string& seed, int size);

} // namespace backend
