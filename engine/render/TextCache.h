#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_ttf.h>

#include <compare>
#include <map>
#include <string>

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextImage {
    SDL_Texture* texture = nullptr; // white glyphs on transparent; vertex colours tint them
    int width = 0;
    int height = 0;
    int lineHeight = 0; // pixels of one line at this size
};

// Rendered texts (DejaVu Sans, regular and bold) by text, pixel size, weight and line alignment.
// Entries unused for a while are freed, so animated sizes do not pile up.
class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // nullptr for an empty text or when the font is missing (logged once).
    const TextImage* get(const std::string& text, int pixelSize, bool bold, TextAlign align);
    void endFrame();
    size_t size() const { return entries_.size(); }

    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 512;

  private:
    struct Key {
        std::string text;
        int pixelSize;
        bool bold;
        TextAlign align;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        TextImage image;
        long long lastUsed = 0;
    };

    TTF_Font* font(bool bold);
    TextImage render(const Key& key);

    SDL_Renderer* renderer_;
    bool ttfReady_ = false;
    TTF_Font* fonts_[2] = {nullptr, nullptr};
    bool fontFailed_[2] = {false, false};
    std::map<Key, Entry> entries_;
    long long frame_ = 0;
};

} // namespace eng
