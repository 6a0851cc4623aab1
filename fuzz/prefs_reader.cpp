// Any bytes as the saved profile file: opened (checked, moved aside, restored), read, written, backed up.
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The path is worked out once per process, and the process id in it keeps fuzzers running side by
// side out of each other's files.
std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        return std::filesystem::path(base) / ("brassfield-fuzz-prefs-" + std::to_string(getpid()));
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Log::setEcho(false);
    std::error_code ignored;
    // Starting from an empty folder keeps files left by the previous input from influencing this
    // one; an error here is dropped because the folder may not exist yet.
    std::filesystem::remove_all(folder(), ignored);
    std::filesystem::create_directories(folder());
    const auto file = folder() / "prefs.sqlite";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // open reads the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    if (eng::PlayerPrefs::open(file)) {
        for (const auto& [key, value] : eng::PlayerPrefs::all()) {
            eng::PlayerPrefs::getInt(key);
            eng::PlayerPrefs::getString(key);
        }
        eng::PlayerPrefs::getInt("PlayerMoney");
        eng::PlayerPrefs::setInt("PlayerMoney", 10);
        eng::PlayerPrefs::setString("PlayerName", "Ada");
        eng::PlayerPrefs::backup();
        eng::PlayerPrefs::deleteKey("PlayerName");
        eng::PlayerPrefs::close();
    }
    // One process runs many inputs, so the log is emptied after each.
    eng::Log::clear();
    std::filesystem::remove_all(folder(), ignored);
    return 0;
}
