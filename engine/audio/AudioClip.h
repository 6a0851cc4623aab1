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

    const std::string& name() const { return name_; }
    double length() const; // seconds
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }

  private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
};

} // namespace eng
