#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipCache.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()),
      sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) {
        throw std::invalid_argument(
            cat("Audio clip \"", name_, "\" needs a positive sample rate, not ", sampleRate_));
    }
}

AudioClip::AudioClip(Deferred, std::string name, std::string path, std::size_t frames, int sampleRate)
    : name_(std::move(name)), unreadPath_(std::move(path)), frames_(frames), sampleRate_(sampleRate) {}

double AudioClip::length() const {
    return static_cast<double>(frames_) / sampleRate_;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (unreadPath_.empty()) {
        return samples_;
    }
    const std::string path = std::exchange(unreadPath_, {});
    auto decoded = loadWav(path);
    if (decoded && decoded->sampleRate_ == sampleRate_ && decoded->samples_.size() == frames_) {
        samples_ = std::move(decoded->samples_);
    } else if (decoded) {
        Log::error(cat("Cannot play sound \"", path, "\": the file changed since it was opened"));
    }
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name) {
    static AudioClipCache content(std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds");
    return content.load(name);
}

std::shared_ptr<AudioClip> AudioClip::openWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::error(cat("Cannot load sound \"", path, "\": file is missing or unreadable"));
        return nullptr;
    }
    std::string error;
    auto info = WavDecoder::probe(file, error);
    if (!info) {
        Log::error(cat("Cannot load sound \"", path, "\": ", error));
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(Deferred{}, std::filesystem::path(path).stem().string(),
                                                    path, info->frames, info->sampleRate));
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
