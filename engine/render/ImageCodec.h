#pragma once

#include "engine/core/Image.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace eng {

// Picture files to and from eng::Image (SDL2_image). Safe to call from worker threads.
class ImageCodec {
  public:
    // PNG or JPEG bytes; nullopt and the reason in `error` when they are not a picture.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string& error);
    static std::optional<Image> load(const std::string& path, std::string& error);
    static bool savePng(const Image& image, const std::string& path, std::string& error);
};

} // namespace eng
