#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A sound in memory: 16-bit mono samples. Its length drives "is playing" even without a sound device.
class AudioClip {
  public:
    // Throws std::invalid_argument for a sample rate that is not positive.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);
    // Loads sounds/<name>.wav from the generated content folder once; later calls share that clip.
    // nullptr and a logged error on failure.
    static std::shared_ptr<AudioClip> load(const std::string& name);
    // Reads one WAV file (16-bit PCM, mono or stereo); nullptr and a logged error on failure.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    // The same checks from the file's headers; the samples are read when first asked for, so runs
    // that only need a clip's length (headless ones, the other language's voice) never decode it.
    static std::shared_ptr<AudioClip> openWav(const std::string& path);

    const std::string& name() const { return name_; }
    double length() const; // seconds
    // Empty, with a logged error, when a clip opened lazily can no longer be read.
    const std::vector<std::int16_t>& samples() const;
    int sampleRate() const { return sampleRate_; }

  private:
    struct Deferred {};
    AudioClip(Deferred, std::string name, std::string path, std::size_t frames, int sampleRate);

    std::string name_;
    mutable std::vector<std::int16_t> samples_;
    mutable std::string unreadPath_; // set until a lazily opened clip is decoded
    std::size_t frames_;
    int sampleRate_;
};

} // namespace eng
