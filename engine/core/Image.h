#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// A picture in memory: rows top to bottom, 4 bytes a pixel (R, G, B, A).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    std::uint8_t* pixel(int px, int py) { return &rgba[(static_cast<size_t>(py) * width + px) * 4]; }
    const std::uint8_t* pixel(int px, int py) const { return &rgba[(static_cast<size_t>(py) * width + px) * 4]; }
};

} // namespace eng
