#pragma once

#include "engine/prefs/PlayerPrefs.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace eng {

// A preference store in a fresh temporary folder holding given values, open as the store while
// it lives: a replay plays against it, so the player's own profile is never opened, let alone
// written (no coin is paid twice). Closing removes the folder.
class ThrowawayProfile {
  public:
    static std::unique_ptr<ThrowawayProfile> open(const std::map<std::string, PlayerPrefs::Value>& values,
                                                  std::string& error);
    ThrowawayProfile(const ThrowawayProfile&) = delete;
    ThrowawayProfile& operator=(const ThrowawayProfile&) = delete;
    ~ThrowawayProfile();

    const std::filesystem::path& folder() const { return folder_; }

  private:
    explicit ThrowawayProfile(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::filesystem::path folder_;
};

} // namespace eng
