#pragma once

#include "engine/core/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

// A picture that renderers draw with. The window's backend uploads it on first use.
class Texture {
  public:
    explicit Texture(Image image, std::string name = {});
    // Painted when its pixels are first asked for: runs that never draw it (headless ones) never pay.
    Texture(std::function<Image()> painter, std::string name);
    static std::shared_ptr<Texture> loadPng(const std::string& path); // nullptr and a logged error on failure

    const Image& image() const;
    int width() const { return image().width; }
    int height() const { return image().height; }
    const std::string& name() const { return name_; }
    // Replaces the pixels (a downloaded avatar, say); the backend uploads them again.
    void setImage(Image image);
    unsigned revision() const { return revision_; }

  private:
    mutable std::function<Image()> painter_;
    mutable Image image_;
    std::string name_;
    unsigned revision_ = 0;
};

} // namespace eng
