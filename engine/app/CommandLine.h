#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// The program's options: flags, then BRASSFIELD_* environment variables, then defaults.
struct CommandLine {
    bool headless = false;
    bool help = false;
    bool verbose = false; // a windowed run shows every log line in the terminal, not only problems
    std::filesystem::path dataDir;
    std::uint64_t seed = 0;
    std::string scene;
    std::vector<std::pair<std::string, int>> intPrefs;
    std::vector<std::pair<std::string, std::string>> textPrefs;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> replay; // a recorded match to play back
    std::optional<double> seconds;
    bool untilFinished = false;
    bool autoplay = false;
    std::optional<std::string> dumpState; // a file, or "-" for standard output
    std::optional<std::filesystem::path> screenshot;
    std::string rooms; // HOST:PORT of the realtime room service
    // Without `rooms`: where the game looks for a room server on this machine, hosting one there
    // itself when nothing holds the port; empty for the default 127.0.0.1:5055.
    std::string localRooms;
    std::string backend; // URL of the game back-end
    int width = 1280;    // the window's size, or the screen a headless run draws
    int height = 720;
    bool fullscreen = false;
    bool fps = false; // the developers' frame-rate display

    // Returns the options, or none with a message in error.
    static std::optional<CommandLine> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
    static std::filesystem::path defaultDataDir();
};

} // namespace eng
