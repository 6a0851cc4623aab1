#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) {
        throw std::invalid_argument(
            cat("Audio clip \"", name_, "\" needs a positive sample rate, not ", sampleRate_));
    }
}

double AudioClip::length() const {
    return static_cast<double>(samples_.size()) / sampleRate_;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name) {
    static AudioClipCache content(std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds");
    return content.load(name);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::error(cat("Cannot load sound \"", path, "\": file is missing or unreadable"));
        return nullptr;
    }
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        Log::error(cat("Cannot load sound \"", path, "\": read error"));
        return nullptr;
    }
    std::string error;
    auto wav = WavDecoder::decode(bytes, error);
    if (!wav) {
        Log::error(cat("Cannot load sound \"", path, "\": ", error));
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), std::move(wav->samples),
                                       wav->sampleRate);
}

} // namespace eng
