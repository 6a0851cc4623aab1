#pragma once

#include <cstdint>
#include <utility>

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

    // Where the frame reaches this component: its object's creation, then the order of attachment.
    std::pair<unsigned long long, std::uint64_t> visitOrder() const;
    std::uint64_t attachSerial() const { return serial_; }
    // The serial the next attached component will get.
    static std::uint64_t nextSerial();

  protected:
    // Its object is set; kinds the engine keeps lists of join them here.
    virtual void attached() {}
    bool hasOwner() const { return owner_ != nullptr; }

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0;
};

} // namespace eng
