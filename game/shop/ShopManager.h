#pragma once

#include "engine/audio/AudioClip.h"
#include "game/shell/TapScreen.h"

#include <memory>

namespace eng {
class GameObject;
}

// The shop hub: the coin balance and the way into the four shops.
class ShopManager : public TapScreen {
  public:
    std::shared_ptr<eng::AudioClip> tapSfx;
    eng::GameObject* playerMoney = nullptr;

    ShopManager() : TapScreen(tapstyles::ShopManager) {}
    void awake() override;

  private:
    void screenStart() override;
    void screenUpdate() override;
};
