/*
 * Holds a picture's pixels, given outright or made by a painter function when image() is first
 * called. setImage() swaps the pixels and raises the revision, which TextureCache compares to
 * decide when to upload again.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/ImageCodec.h"

#include <utility>

namespace eng {

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)) {}

Texture::Texture(std::function<Image()> painter, std::string name)
    : painter_(std::move(painter)), name_(std::move(name)) {}

const Image& Texture::image() const {
    if (painter_) {
        // The painter is emptied before it is called, so it runs once; width() and height()
        // trigger it too.
        image_ = std::exchange(painter_, nullptr)();
    }
    return image_;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path) {
    std::string error;
    auto image = ImageCodec::load(path, error);
    if (!image) {
        Log::error(cat("Cannot load the picture ", path, ": ", error));
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(*image), path);
}

void Texture::setImage(Image image) {
    // A painter still pending would overwrite the new pixels at the next image() call.
    painter_ = nullptr;
    image_ = std::move(image);
    ++revision_;
}

} // namespace eng
