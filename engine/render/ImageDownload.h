#pragma once

#include "engine/render/HttpGet.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {

class Texture;

// Downloads a picture (PNG or JPEG over http://) into a texture, for avatars and the like.
class ImageDownload {
  public:
    using Done = std::function<void(bool ok, const std::string& error)>;

    // Fetches and decodes on a worker thread. Between frames on the main loop the picture replaces the
    // texture's pixels and done(true, "") runs; on failure the texture stays as it was, the reason is
    // logged and done(false, reason) runs.
    static void start(const std::string& url, std::shared_ptr<Texture> target, Done done = {},
                      HttpGet::Limits limits = {});
    // Downloads whose worker has not finished yet.
    static std::size_t running();
};

} // namespace eng
