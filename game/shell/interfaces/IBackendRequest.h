#pragma once

#include "game/shell/interfaces/ServiceListener.h"
#include "services/cloud/BackendError.h"

namespace Brassfield::Scripts::interfaces {

// Told how an upload of the cloud profile ended.
class IBackendRequest : public virtual ServiceListener {
  public:
    virtual void RequestSuccess() = 0;
    virtual void RequestError(const BackendError& error) = 0;
};

} // namespace Brassfield::Scripts::interfaces
