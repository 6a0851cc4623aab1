#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace eng {

class GameObject;

// Object templates: a factory builds the object (with its children and components) on demand.
class Prefabs {
  public:
    using Factory = std::function<GameObject*()>;

    static void registerPrefab(const std::string& name, Factory factory);
    static bool isRegistered(const std::string& name);
    static void clear();

    // Builds a copy at the given place; creation hooks run once the whole copy exists.
    // Returns nullptr and logs an error for an unknown name.
    static GameObject* instantiate(const std::string& name, Vec3 position = {}, Quat rotation = {});
    static GameObject* instantiate(const Factory& factory, Vec3 position = {}, Quat rotation = {});
};

} // namespace eng
