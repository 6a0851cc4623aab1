#pragma once

#include <string>
#include <vector>

namespace eng {

// Screenshots to PNG files. The picture is taken when the next frame has been drawn.
class Screenshot {
  public:
    static void setDataFolder(std::string folder);
    static const std::string& dataFolder();

    // Where `name` is written: a bare file name lands in the data folder, a path is used as given.
    // Empty (and logged) for an empty name, or a bare name while no data folder is set.
    static std::string resolve(const std::string& name);
    // Asks for a screenshot of the next drawn frame; returns the file it will be written to (empty on error).
    static std::string capture(const std::string& name);

    // For the renderer: the files asked for since the last call.
    static std::vector<std::string> takePending();
};

} // namespace eng
