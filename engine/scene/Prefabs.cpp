/*
 * Keeps a table of named object factories and runs them on demand. The instantiate overloads,
 * whether given a name or a factory, all end in build, which wraps the factory call in a World
 * batch so that creation hooks wait for the complete copy. A name is looked up first, and an
 * unknown one ends the call before any batch begins.
 */
#include "engine/scene/Prefabs.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <map>

namespace eng {
namespace {
std::map<std::string, Prefabs::Factory>& factories() {
    static std::map<std::string, Prefabs::Factory> all;
    return all;
}
} // namespace

void Prefabs::registerPrefab(const std::string& name, Factory factory) {
    // Registering a name again replaces its factory.
    factories()[name] = std::move(factory);
}
bool Prefabs::isRegistered(const std::string& name) {
    return factories().count(name) > 0;
}
void Prefabs::clear() {
    factories().clear();
}

const Prefabs::Factory* Prefabs::registered(const std::string& name) {
    auto found = factories().find(name);
    if (found == factories().end()) {
        Log::error("Prefab '" + name + "' is not registered");
        return nullptr;
    }
    return &found->second;
}

GameObject* Prefabs::instantiate(const std::string& name) {
    const Factory* factory = registered(name);
    return factory ? build(*factory, std::nullopt) : nullptr;
}

GameObject* Prefabs::instantiate(const std::string& name, Vec3 position, Quat rotation) {
    const Factory* factory = registered(name);
    return factory ? build(*factory, Placement{position, rotation}) : nullptr;
}

GameObject* Prefabs::instantiate(const Factory& factory) {
    return build(factory, std::nullopt);
}

GameObject* Prefabs::instantiate(const Factory& factory, Vec3 position, Quat rotation) {
    return build(factory, Placement{position, rotation});
}

GameObject* Prefabs::build(const Factory& factory, const std::optional<Placement>& placement) {
    World::beginBatch();
    GameObject* object = factory();
    // Placed before endBatch, so awake and onEnable already see the final world pose. A null from
    // the factory skips this and is returned as it is.
    if (object && placement) {
        object->transform().setPosition(placement->position);
        object->transform().setRotation(placement->rotation);
    }
    World::endBatch();
    return object;
}

} // namespace eng
