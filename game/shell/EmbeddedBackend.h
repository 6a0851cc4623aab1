#pragma once

#include <filesystem>
#include <string>

// The back-end inside the game, for a machine with no server of its own: started on first need
// on the default address (or a free port when that is taken), on a SQLite file in the data folder.
class EmbeddedBackend {
  public:
    // The address it serves on, or empty (and the reason logged) when it cannot start.
    static std::string start(const std::filesystem::path& dataFolder, int preferredPort);
    static void stop();
    static bool running();
};
