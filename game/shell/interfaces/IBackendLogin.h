#pragma once

#include "game/shell/interfaces/ServiceListener.h"
#include "services/cloud/BackendError.h"

namespace Brassfield::Scripts::interfaces {

// Told how a back-end login chain ended.
class IBackendLogin : public virtual ServiceListener {
  public:
    virtual void LoginSuccess() = 0;
    virtual void LoginError(const BackendError& error) = 0;
};

} // namespace Brassfield::Scripts::interfaces
