#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <optional>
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

    // Builds a copy; creation hooks run once the whole copy exists. Without a place the copy keeps
    // the one its factory gave it (a banner built at z = -2 stays there); with one, it goes there.
    // Returns nullptr and logs an error for an unknown name.
    static GameObject* instantiate(const std::string& name);
    static GameObject* instantiate(const std::string& name, Vec3 position, Quat rotation = {});
    static GameObject* instantiate(const Factory& factory);
    static GameObject* instantiate(const Factory& factory, Vec3 position, Quat rotation = {});

  private:
    struct Placement {
        Vec3 position;
        Quat rotation;
    };
    static const Factory* registered(const std::string& name);
    static GameObject* build(const Factory& factory, const std::optional<Placement>& placement);
};

} // namespace eng
