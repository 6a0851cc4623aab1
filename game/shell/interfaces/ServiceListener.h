#pragma once

#include <memory>

namespace Brassfield::Scripts::interfaces {

// Service answers can arrive after the screen that asked has gone (a scene change); a listener
// hands out a token that expires with it, and answers reach it only while the token lives.
// Inherited virtually, so a screen implementing several listeners has one token.
class ServiceListener {
  public:
    virtual ~ServiceListener() = default;
    std::weak_ptr<const void> lifeToken() const { return token_; }

  protected:
    ServiceListener() = default;
    ServiceListener(const ServiceListener&) = delete;
    ServiceListener& operator=(const ServiceListener&) = delete;

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

} // namespace Brassfield::Scripts::interfaces
