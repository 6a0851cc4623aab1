/*
 * Holds mono samples that are either given at once or decoded from a WAV file on first use. A
 * lazily opened clip takes its length and rate from the file's headers and keeps the path;
 * samples() later decodes the file through loadWav and takes over the result. Clips loaded by name
 * go through one shared cache, which opens them lazily.
 */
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

// frames_ is taken from the member samples_, since the parameter has been moved from by then; this
// relies on samples_ being declared before frames_.
AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), frames_(samples_.size()),
      sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) {
        throw std::invalid_argument(
            cat("Audio clip \"", name_, "\" needs a positive sample rate, not ", sampleRate_));
    }
}

// A non-empty path marks the clip as not yet decoded.
AudioClip::AudioClip(Deferred, std::string name, std::string path, std::size_t frames, int sampleRate)
    : name_(std::move(name)), unreadPath_(std::move(path)), frames_(frames), sampleRate_(sampleRate) {}

// Works from the frame count, so asking for the length never decodes the file: 66150 frames at
// 44100 Hz are 1.5 seconds.
double AudioClip::length() const {
    return static_cast<double>(frames_) / sampleRate_;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
    if (unreadPath_.empty()) {
        return samples_;
    }
    // The path is cleared before reading, so a failed read is tried and logged once; later calls
    // return the empty samples straight away.
    const std::string path = std::exchange(unreadPath_, {});
    auto decoded = loadWav(path);
    // The length and rate may already have been used, so a file that no longer matches them is
    // refused. When decoding itself fails, readSound has logged the reason.
    if (decoded && decoded->sampleRate_ == sampleRate_ && decoded->samples_.size() == frames_) {
        samples_ = std::move(decoded->samples_);
    } else if (decoded) {
        Log::error(cat("Cannot play sound \"", path, "\": the file changed since it was opened"));
    }
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& name) {
    // Built on the first call and shared by the whole program.
    static AudioClipCache content(std::filesystem::path(BRASSFIELD_CONTENT_DIR) / "sounds");
    return content.load(name);
}

namespace {

// The file's contents through `read`, or nullptr with the reason logged.
template <typename Read> std::shared_ptr<AudioClip> readSound(const std::string& path, Read read) {
    std::ifstream file(path, std::ios::binary);
    // Stands only when the file cannot be opened; otherwise the reader is handed this string to
    // put its own reason in.
    std::string error = "file is missing or unreadable";
    auto clip = file ? read(file, error) : nullptr;
    if (!clip) {
        Log::error(cat("Cannot load sound \"", path, "\": ", error));
    }
    return clip;
}

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::openWav(const std::string& path) {
    return readSound(path, [&path](std::ifstream& file, std::string& error) -> std::shared_ptr<AudioClip> {
        auto info = WavDecoder::probe(file, error);
        if (!info) {
            return nullptr;
        }
        // Uses new because make_shared cannot reach the private constructor.
        return std::shared_ptr<AudioClip>(
            new AudioClip(Deferred{}, stem(path), path, info->frames, info->sampleRate));
    });
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    return readSound(path, [&path](std::ifstream& file, std::string& error) -> std::shared_ptr<AudioClip> {
        std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
        if (file.bad()) {
            error = "read error";
            return nullptr;
        }
        auto wav = WavDecoder::decode(bytes, error);
        if (!wav) {
            return nullptr;
        }
        return std::make_shared<AudioClip>(stem(path), std::move(wav->samples), wav->sampleRate);
    });
}

} // namespace eng
