#pragma once

#include <SDL2/SDL_render.h>

#include <map>
#include <memory>

namespace eng {

class Texture;

// The renderer's copies of textures: uploaded on first use and again whenever the picture changes.
class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // nullptr (logged once per picture) when the picture cannot be uploaded.
    SDL_Texture* get(const std::shared_ptr<Texture>& texture);
    // Frees the copies of textures nobody holds any more.
    void sweep();
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* uploaded = nullptr;
        unsigned revision = 0;
        bool failed = false;
    };

    bool upload(const Texture& texture, Entry& entry);
    static void release(Entry& entry);

    SDL_Renderer* renderer_;
    std::map<const Texture*, Entry> entries_;
};

} // namespace eng
