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
    factories()[name] = std::move(factory);
}
bool Prefabs::isRegistered(const std::string& name) {
    return factories().count(name) > 0;
}
void Prefabs::clear() {
    factories().clear();
}

GameObject* Prefabs::instantiate(const std::string& name, Vec3 position, Quat rotation) {
    auto found = factories().find(name);
    if (found == factories().end()) {
        Log::error("Prefab '" + name + "' is not registered");
        return nullptr;
    }
    return instantiate(found->second, position, rotation);
}

GameObject* Prefabs::instantiate(const Factory& factory, Vec3 position, Quat rotation) {
    World::beginBatch();
    GameObject* object = factory();
    if (object) {
        object->transform().setPosition(position);
        object->transform().setRotation(rotation);
    }
    World::endBatch();
    return object;
}

} // namespace eng
