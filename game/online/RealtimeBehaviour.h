#pragma once

#include "services/rooms/RealtimeListener.h"
#include "services/rooms/RealtimeService.h"

// A behaviour (or screen) that hears the realtime service while it is enabled.
template <class Base> class RealtimeBehaviour : public Base, public RealtimeListener {
  public:
    using Base::Base;

    void onEnable() override {
        if (auto* service = RealtimeService::instance()) {
            service->addCallbackTarget(this);
        }
    }
    void onDisable() override {
        if (auto* service = RealtimeService::instance()) {
            service->removeCallbackTarget(this);
        }
    }
};
