#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;
class Rigidbody;

// A named, tagged object of a scene with a transform and components.
class GameObject {
  public:
    // Creates an object in the active scene. During a scene build or an instantiation the
    // creation hooks (awake, onEnable) wait until the whole batch exists, so they may look up siblings.
    static GameObject* create(std::string name, std::string tag = "Untagged");
    static void destroy(GameObject* object); // at the end of the frame, with its children
    static void dontDestroyOnLoad(GameObject* object);

    // Lookups see active objects only (active in the hierarchy), in creation order.
    static GameObject* find(const std::string& name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);
    template <typename T> static T* findObjectOfType();

    GameObject(std::string name, std::string tag);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(const std::string& tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyedInHierarchy_; } // destruction requested for it or an ancestor
    bool survivesSceneChange() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <typename T, typename... Args> T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    template <typename T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }

    template <typename T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                out.push_back(typed);
            }
        }
        return out;
    }

    // Searches this object and its descendants, active or not.
    template <typename T> T* getComponentInChildren() const {
        if (auto* own = getComponent<T>()) {
            return own;
        }
        for (auto* child : transform_.children()) {
            if (auto* found = child->gameObject().getComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The behaviours among the components, in attach order.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    // The first Rigidbody attached to this object itself.
    Rigidbody* ownRigidbody() const { return rigidbody_; }
    unsigned long long id() const { return id_; }
    // Ids grow with creation, so an object created after this one has a larger id.
    static unsigned long long newestId();

  private:
    friend class World;
    friend class Transform;
    friend class Rigidbody;
    void attach(std::unique_ptr<Component> component);
    // Brings the cached active and destroyed states of it and its descendants in line with the hierarchy.
    void refreshHierarchyState();

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    bool activeInHierarchy_ = true;
    bool destroyedInHierarchy_ = false;
    unsigned long long id_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Behaviour*> behaviours_;
    Rigidbody* rigidbody_ = nullptr;
};

} // namespace eng

#include "engine/scene/World.h"

namespace eng {

template <typename T> T* GameObject::findObjectOfType() {
    for (auto* object : World::liveObjects()) {
        if (object->activeInHierarchy()) {
            if (auto* typed = object->getComponent<T>()) {
                return typed;
            }
        }
    }
    return nullptr;
}

} // namespace eng
