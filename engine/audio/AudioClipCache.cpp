/*
 * Looks clips up by name, opening a file only for a valid name that is not stored yet. Stored
 * clips stay alive as long as the cache.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace eng {
namespace {

// Each part between slashes needs at least one character: "ui/click" passes, while "", "/a",
// "a//b" and "a/" fail. A dot is not allowed, which rules out ".." as well.
bool isPlainName(const std::string& name) {
    bool partStart = true;
    for (char c : name) {
        if (c == '/') {
            if (partStart) {
                return false;
            }
            partStart = true;
            continue;
        }
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
        partStart = false;
    }
    return !partStart;
}

} // namespace

AudioClipCache::AudioClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::shared_ptr<AudioClip> AudioClipCache::load(const std::string& name) {
    // Can precede the name check because only names that passed it are ever stored.
    if (auto found = clips_.find(name); found != clips_.end()) {
        return found->second;
    }
    if (!isPlainName(name)) {
        Log::error(cat("Cannot load sound \"", name, "\": not a valid sound name"));
        return nullptr;
    }
    auto clip = AudioClip::openWav((folder_ / (name + ".wav")).string());
    if (clip) {
        clips_.emplace(name, clip);
    }
    return clip;
}

} // namespace eng
