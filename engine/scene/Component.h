#pragma once

namespace eng {

class GameObject;
class Transform;

// Anything attached to a GameObject. Components are owned by their object and die with it.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

} // namespace eng
