/*
 * Resolves requested file names to paths and queues them until takePending() hands them over.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <filesystem>
#include <utility>

namespace eng {
namespace {

struct State {
    std::string dataFolder;
    std::vector<std::string> pending;
};

// A function-local static is built on first use, so calls made during start-up find it ready.
State& state() {
    static State s;
    return s;
}

} // namespace

void Screenshot::setDataFolder(std::string folder) {
    state().dataFolder = std::move(folder);
}

const std::string& Screenshot::dataFolder() {
    return state().dataFolder;
}

std::string Screenshot::resolve(const std::string& name) {
    if (name.empty()) {
        Log::error("Screenshot needs a file name");
        return {};
    }
    // With the data folder "/data", "a.png" becomes "/data/a.png", while "shots/a.png" comes back
    // unchanged.
    std::filesystem::path path(name);
    if (path.has_parent_path() || path.is_absolute()) {
        return name;
    }
    if (state().dataFolder.empty()) {
        Log::error(cat("Screenshot \"", name, "\": no data folder is set for bare file names"));
        return {};
    }
    return (std::filesystem::path(state().dataFolder) / path).string();
}

std::string Screenshot::capture(const std::string& name) {
    std::string path = resolve(name);
    if (!path.empty()) {
        state().pending.push_back(path);
    }
    return path;
}

std::vector<std::string> Screenshot::takePending() {
    // The exchange leaves an empty list behind, so a request is handed out once.
    return std::exchange(state().pending, {});
}

} // namespace eng
