#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

// The one object of the run that carries behaviour T (a service's own screens, say): made on
// first use, kept across scene changes, and made again once it is gone (a new engine, in tests).
template <typename T> T& runWide(const char* objectName) {
    static GameObject* object = nullptr;
    static unsigned long long id = 0;
    if (!World::isLive(object, id)) {
        object = GameObject::create(objectName);
        GameObject::dontDestroyOnLoad(object);
        id = object->id();
        object->addComponent<T>();
    }
    return *object->getComponent<T>();
}

} // namespace eng
