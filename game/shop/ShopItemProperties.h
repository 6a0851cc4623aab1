#pragma once

#include "game/shop/ShopButton.h"

// One team on the team shop's strip: its flag, price and the team's current skill levels.
class ShopItemProperties : public ShopButton {
  public:
    eng::Material flagMat;
    eng::GameObject* flagUI = nullptr;
    eng::GameObject* powerUI = nullptr;
    eng::GameObject* timeUI = nullptr;
    eng::GameObject* aimUI = nullptr;

    void start() override;
};
