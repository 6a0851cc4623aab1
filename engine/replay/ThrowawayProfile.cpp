/*
 * Makes a temporary folder, opens the preference store inside it and fills it with the given
 * values; destroying the returned object undoes both.
 */
#include "engine/replay/ThrowawayProfile.h"

#include "engine/core/Text.h"

#include <cstdlib>

namespace eng {

std::unique_ptr<ThrowawayProfile>
ThrowawayProfile::open(const std::map<std::string, PlayerPrefs::Value>& values, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "brassfield-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so from here on pattern holds the real folder's
    // path.
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the replay's profile";
        return nullptr;
    }
    std::unique_ptr<ThrowawayProfile> profile(new ThrowawayProfile(pattern));
    // The profile already owns the folder, so returning early here still removes it through the
    // destructor.
    if (!PlayerPrefs::open(profile->folder_ / "prefs.sqlite")) {
        error = cat("cannot open a temporary profile in ", pattern);
        return nullptr;
    }
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            PlayerPrefs::setInt(key, *number);
        } else {
            PlayerPrefs::setString(key, std::get<std::string>(value));
        }
    }
    return profile;
}

ThrowawayProfile::~ThrowawayProfile() {
    // The store is closed first so that its file is no longer in use when the folder goes.
    PlayerPrefs::close();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace eng
