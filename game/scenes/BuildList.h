#pragma once

#include <string>
#include <vector>

namespace scenes {

struct BuildEntry {
    const char* name;
    int buildIndex;
};

// Every scene of the game in build order; a scene without a builder yet cannot be loaded.
const std::vector<BuildEntry>& buildList();

// Registers every scene that has a builder with the scene manager.
void registerScenes();

} // namespace scenes
