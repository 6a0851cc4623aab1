#pragma once

#include "game/shell/interfaces/ServiceListener.h"

#include <memory>

namespace Brassfield::Scripts::interfaces {

// A listener kept across an asynchronous call: null when none was given or it has gone since.
template <class Listener> class ListenerRef {
  public:
    ListenerRef() = default;
    ListenerRef(Listener* listener) // NOLINT: converts like the pointer it stands for
        : listener_(listener), life_(listener ? listener->lifeToken() : std::weak_ptr<const void>{}) {}

    Listener* get() const { return listener_ && !life_.expired() ? listener_ : nullptr; }
    Listener* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    Listener* listener_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace Brassfield::Scripts::interfaces
