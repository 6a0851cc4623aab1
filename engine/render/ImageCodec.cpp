/*
 * Converts between picture files and tightly packed RGBA pixels through SDL2_image. Both reading
 * paths produce an SDL surface and hand it to fromSurface, which owns it from then on, converts
 * its format and copies the pixels out. Saving wraps the image's own buffer in a surface instead
 * of copying it. Failures come back as an empty or false result with the reason in `error`.
 */
#include "engine/render/ImageCodec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <mutex>

namespace eng {
namespace {

// IMG_Init does not count its callers and loads its codecs lazily; do it once before any thread decodes.
void ensureCodecs() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

std::optional<Image> fromSurface(SDL_Surface* loaded, std::string& error) {
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, so the rows below can
    // be copied as they are.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // Rows are copied one by one because a surface's pitch may include padding: a 3-pixel row
        // holds 12 bytes of pixels, but the next row starts at `pitch`.
        std::memcpy(image.pixel(0, row), static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace

std::optional<Image> ImageCodec::decode(std::span<const std::uint8_t> bytes, std::string& error) {
    ensureCodecs();
    if (bytes.empty()) {
        error = "no data";
        return std::nullopt;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close `source`, whether or not decoding succeeds.
    return fromSurface(IMG_Load_RW(source, 1), error);
}

std::optional<Image> ImageCodec::load(const std::string& path, std::string& error) {
    ensureCodecs();
    return fromSurface(IMG_Load(path.c_str()), error);
}

bool ImageCodec::savePng(const Image& image, const std::string& path, std::string& error) {
    ensureCodecs();
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        error = "the image is empty or its pixel buffer does not match its size";
        return false;
    }
    // SDL only reads through the pointer; the surface does not outlive this call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
    // The 0 leaves the file open, so that the result of closing it can be checked separately
    // below.
    bool saved = file != nullptr && IMG_SavePNG_RW(surface, file, 0) == 0;
    if (!saved) {
        error = file ? IMG_GetError() : SDL_GetError();
    }
    // Buffered bytes reach the file on closing; a full disk is only reported there.
    if (file != nullptr && SDL_RWclose(file) != 0 && saved) {
        // Reached only if writing had succeeded, so an earlier error message is not overwritten.
        saved = false;
        error = SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace eng
