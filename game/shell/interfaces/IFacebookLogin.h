#pragma once

#include "game/shell/interfaces/ServiceListener.h"

#include <string>

namespace Brassfield::Scripts::interfaces {

// Told how a social-network sign-in ended.
class IFacebookLogin : public virtual ServiceListener {
  public:
    virtual void FacebookSuccess() = 0;
    virtual void FacebookCancel() = 0;
    virtual void FacebookError(const std::string& errorMsg) = 0;
};

} // namespace Brassfield::Scripts::interfaces
