#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

// Clips of one folder by name, each read from disk once. Failures are not kept, so a later call tries again.
class AudioClipCache {
  public:
    explicit AudioClipCache(std::filesystem::path folder);

    // <folder>/<name>.wav; names are plain relative paths (letters, digits, '_', '-', '/' between parts),
    // so no name reaches outside the folder. nullptr and a logged error on failure.
    std::shared_ptr<AudioClip> load(const std::string& name);

    size_t size() const { return clips_.size(); }

  private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace eng
