/*
 * Renders strings with SDL_ttf into white textures and keeps them for reuse, keyed by text, size,
 * weight and alignment. get() looks a picture up or renders it and stamps it with the current
 * frame. endFrame() advances that frame count and drops pictures left unused, so it belongs after
 * the frame's drawing.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <algorithm>

namespace eng {
namespace {

constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr long long kKeepUnusedFrames = 90;

int wrappedAlign(TextAlign align) {
    switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

// If SDL_ttf does not start, font() stays null and get() returns nullptr for each text.
TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        Log::error(cat("Cannot start the font renderer: ", TTF_GetError()));
    }
}

// Textures need their renderer alive and fonts need SDL_ttf running, so TTF_Quit() comes last.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.image.texture);
    }
    for (auto* open : fonts_) {
        if (open) {
            TTF_CloseFont(open);
        }
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

// Opens a font on first use and remembers a failure, so the error is logged once. The size 32 is
// provisional, as render() sets its own.
TTF_Font* TextCache::font(bool bold) {
    int index = bold ? 1 : 0;
    if (!fonts_[index] && !fontFailed_[index] && ttfReady_) {
        fonts_[index] = TTF_OpenFont(kFontFiles[index], 32);
        if (!fonts_[index]) {
            fontFailed_[index] = true;
            Log::error(cat("Cannot open the font ", kFontFiles[index], ": ", TTF_GetError()));
        }
    }
    return fonts_[index];
}

const TextImage* TextCache::get(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty()) {
        return nullptr;
    }
    // Clamping before the lookup lets sizes beyond a limit share one entry.
    Key key{text, std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize), bold, align};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        TextImage image = render(key);
        if (!image.texture) {
            return nullptr;
        }
        found = entries_.emplace(std::move(key), Entry{image, frame_}).first;
    }
    found->second.lastUsed = frame_;
    return &found->second.image;
}

TextImage TextCache::render(const Key& key) {
    TTF_Font* face = font(key.bold);
    if (!face) {
        return {};
    }
    TTF_SetFontSize(face, key.pixelSize);
    // Alignment only shows when the text has several lines.
    TTF_SetFontWrappedAlign(face, wrappedAlign(key.align));
    // Wrap length 0 breaks lines only at newlines.
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(face, key.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
        Log::error(cat("Cannot render the text \"", key.text, "\": ", TTF_GetError()));
        return {};
    }
    TextImage image;
    image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    image.width = surface->w;
    image.height = surface->h;
    // The distance between lines, which prepareText() uses to convert pixels to world units.
    image.lineHeight = TTF_FontLineSkip(face);
    SDL_FreeSurface(surface);
    if (!image.texture) {
        Log::error(cat("Cannot upload the text \"", key.text, "\": ", SDL_GetError()));
        return {};
    }
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    return image;
}

void TextCache::endFrame() {
    ++frame_;
    std::erase_if(entries_, [this](auto& entry) {
        // A picture last used in frame 10 is kept when the count reaches 100 and goes at 101.
        bool stale = frame_ - entry.second.lastUsed > kKeepUnusedFrames;
        if (stale) {
            SDL_DestroyTexture(entry.second.image.texture);
        }
        return stale;
    });
}

} // namespace eng
