/*
 * Maps each Texture, by address, to an SDL texture holding its pixels. get() uploads when the
 * entry is new or its revision is behind, and otherwise hands back the stored pointer, which is
 * null after a failed upload. Entries hold only weak pointers, so the cache keeps no picture
 * alive; sweep() drops those whose picture is gone. SDL_DestroyRenderer also frees a renderer's
 * textures, so the cache must be destroyed before its renderer.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Texture.h"

namespace eng {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) {
        release(entry);
    }
}

void TextureCache::release(Entry& entry) {
    if (entry.uploaded) {
        SDL_DestroyTexture(entry.uploaded);
        entry.uploaded = nullptr;
    }
}

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return nullptr;
    }
    auto found = entries_.find(texture.get());
    // A freed texture's address may be reused by a new one; the weak pointer tells them apart.
    if (found != entries_.end() && found->second.source.lock() != texture) {
        // Entry has no destructor that frees the raw SDL pointer, so release() has to come before
        // each erase.
        release(found->second);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        found = entries_.emplace(texture.get(), Entry{texture, nullptr, texture->revision(), false}).first;
        upload(*texture, found->second);
    } else if (found->second.revision != texture->revision()) {
        // Stored whatever the upload's outcome, so a bad picture is tried again only after
        // setImage(), not at every get().
        found->second.revision = texture->revision();
        upload(*texture, found->second);
    }
    return found->second.uploaded;
}

bool TextureCache::upload(const Texture& texture, Entry& entry) {
    const Image& image = texture.image();
    // Four bytes a pixel: a 2x3 picture needs exactly 24. The cast comes first so that the product
    // is computed in size_t and not in int.
    bool consistent = image.width > 0 && image.height > 0 &&
                      image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
    if (!consistent) {
        if (!entry.failed) {
            Log::error(cat("Texture \"", texture.name(), "\" has no usable pixels (", image.width, "x",
                           image.height, ", ", image.rgba.size(), " bytes)"));
        }
        entry.failed = true;
        // Dropping the old copy makes get() return nullptr instead of the previous picture.
        release(entry);
        return false;
    }
    int width = 0, height = 0;
    // An SDL texture's size is fixed, so new pixels of the same size reuse it and another size
    // needs a new one.
    if (entry.uploaded && SDL_QueryTexture(entry.uploaded, nullptr, nullptr, &width, &height) == 0 &&
        (width != image.width || height != image.height)) {
        release(entry);
    }
    if (!entry.uploaded) {
        entry.uploaded = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        if (!entry.uploaded) {
            Log::error(cat("Cannot upload texture \"", texture.name(), "\": ", SDL_GetError()));
            entry.failed = true;
            return false;
        }
        SDL_SetTextureBlendMode(entry.uploaded, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.uploaded, SDL_ScaleModeLinear);
    }
    // The last argument is the length of a row in bytes: 8 for a picture 2 pixels wide.
    SDL_UpdateTexture(entry.uploaded, nullptr, image.rgba.data(), image.width * 4);
    entry.failed = false;
    return true;
}

void TextureCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace eng
