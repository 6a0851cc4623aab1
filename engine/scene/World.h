#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Behaviour;
class Component;
class GameObject;

// Owner of every live object and driver of the behaviour hooks.
class World {
  public:
    static GameObject* add(std::unique_ptr<GameObject> object);
    // Live objects in creation order, including inactive ones.
    static const std::vector<GameObject*>& liveObjects();
    // Whether the object with this id is still alive (ids are never reused, addresses may be).
    static bool isLive(const GameObject* object, unsigned long long id);
    // Live objects carrying the tag, in creation order, including inactive ones.
    static const std::vector<GameObject*>& tagged(const std::string& tag);
    static void onTagChanged(GameObject& object, const std::string& previous);

    // Objects created between begin and end get their creation hooks together at the end.
    static void beginBatch();
    static void endBatch();

    static void onComponentAttached(GameObject& object, Component& component);
    static void onActiveChanged(GameObject& object, bool wasActive);
    static void onEnabledChanged(Behaviour& behaviour);

    static void runStarts();
    static void fixedUpdate();
    static void update();
    static void lateUpdate();

    // Ends objects whose destruction was requested this frame.
    static void noteDestroyRequested();
    static void flushDestroyed();
    // Ends every object (keeping those that survive scene changes unless includingPersistent).
    static void destroyAll(bool includingPersistent);

  private:
    static void activate(Behaviour& behaviour);
    static void deactivate(Behaviour& behaviour);
    static void forgetBehaviour(Behaviour& behaviour);
    static void destroyNow(std::vector<GameObject*> doomed);
};

} // namespace eng
