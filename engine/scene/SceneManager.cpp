/*
 * Keeps one process-wide record of registered scenes, the active scene, a requested load and two
 * listener lists. Requesting a scene only stores its name; performPendingLoad later hands that
 * name to loadNow, which ends the old objects, tells the building listeners, runs the builder
 * inside a World batch and then tells the loaded listeners. Lookups by build index resolve to a
 * name first, so both kinds of request share one path.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <map>
#include <optional>
#include <vector>

namespace eng {
namespace {

struct SceneEntry {
    int buildIndex;
    SceneManager::Builder builder;
};

using Listeners = std::vector<std::pair<int, SceneManager::LoadedListener>>;

struct SceneState {
    std::map<std::string, SceneEntry> registry;
    std::string activeName;
    int activeIndex = -1;
    std::optional<std::string> pending;
    Listeners listeners;
    Listeners buildingListeners;
    int nextListenerId = 1;
};

SceneState& state() {
    static SceneState s;
    return s;
}

// Both lists draw ids from one counter, so an id is unique across them: if a building listener
// gets 1, the next loaded listener gets 2. Passing an id to the other list's remove function
// therefore removes nothing.
int addTo(Listeners& listeners, SceneManager::LoadedListener listener) {
    auto& s = state();
    listeners.emplace_back(s.nextListenerId, std::move(listener));
    return s.nextListenerId++;
}

void removeFrom(Listeners& listeners, int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void tell(Listeners listeners, const std::string& name, int buildIndex) {
    // a copy: a listener may add or remove listeners
    for (const auto& [id, listener] : listeners) {
        listener(name, buildIndex);
    }
}

} // namespace

void SceneManager::registerScene(const std::string& name, int buildIndex, Builder builder) {
    state().registry[name] = SceneEntry{buildIndex, std::move(builder)};
}

bool SceneManager::isRegistered(const std::string& name) {
    return state().registry.count(name) > 0;
}

// The id counter keeps running, so an id held from before the clear cannot match a listener added
// afterwards.
void SceneManager::clearRegistry() {
    auto& s = state();
    s.registry.clear();
    s.listeners.clear();
    s.buildingListeners.clear();
    s.pending.reset();
    s.activeName.clear();
    s.activeIndex = -1;
}

bool SceneManager::loadScene(const std::string& name) {
    if (!isRegistered(name)) {
        Log::error(cat("Scene '", name, "' couldn't be loaded because it is not in the build list"));
        return false;
    }
    // A later request in the same frame overwrites this one, so the last valid name wins.
    state().pending = name;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    std::string name = sceneNameAt(buildIndex);
    if (name.empty()) {
        Log::error(cat("Scene with build index ", buildIndex,
                       " couldn't be loaded because it is not in the build list"));
        return false;
    }
    return loadScene(name);
}

void SceneManager::reloadActiveScene() {
    if (!state().activeName.empty()) {
        loadScene(state().activeName);
    }
}

bool SceneManager::hasPendingLoad() {
    return state().pending.has_value();
}
const std::string& SceneManager::activeSceneName() {
    return state().activeName;
}
int SceneManager::activeSceneBuildIndex() {
    return state().activeIndex;
}

std::string SceneManager::sceneNameAt(int buildIndex) {
    // The map iterates by name, so if "Arena" and "Menu" both had index 2, "Arena" would be
    // returned.
    for (const auto& [name, entry] : state().registry) {
        if (entry.buildIndex == buildIndex) {
            return name;
        }
    }
    return {};
}

int SceneManager::addSceneLoadedListener(LoadedListener listener) {
    return addTo(state().listeners, std::move(listener));
}

void SceneManager::removeSceneLoadedListener(int id) {
    removeFrom(state().listeners, id);
}

int SceneManager::addSceneBuildingListener(LoadedListener listener) {
    return addTo(state().buildingListeners, std::move(listener));
}

void SceneManager::removeSceneBuildingListener(int id) {
    removeFrom(state().buildingListeners, id);
}

bool SceneManager::loadNow(const std::string& name) {
    auto& s = state();
    auto found = s.registry.find(name);
    if (found == s.registry.end()) {
        Log::error(cat("Scene '", name, "' couldn't be loaded because it is not in the build list"));
        return false;
    }
    // Cleared before any hook runs, so a load requested by onDestroy, a listener or the builder
    // stays pending for the next performPendingLoad.
    s.pending.reset();
    World::destroyAll(false);
    // Set after the old objects end, so their onDestroy hooks still read the old scene's name and
    // index.
    s.activeName = name;
    s.activeIndex = found->second.buildIndex;
    auto builder = found->second.builder; // the builder may register scenes
    tell(s.buildingListeners, s.activeName, s.activeIndex);
    World::beginBatch();
    builder();
    // Closing the outermost batch runs the awake hooks, so loaded listeners then find the scene's
    // objects already awoken.
    World::endBatch();
    tell(s.listeners, s.activeName, s.activeIndex);
    return true;
}

void SceneManager::performPendingLoad() {
    auto& s = state();
    if (s.pending) {
        // A copy, because loadNow takes a reference and resets pending before it has finished
        // using the name.
        std::string name = *s.pending;
        loadNow(name);
    }
}

} // namespace eng
