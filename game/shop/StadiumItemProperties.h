#pragma once

#include "game/shop/ShopButton.h"

// One stadium on the stadium shop's strip: its picture, price and level requirement.
class StadiumItemProperties : public ShopButton {
  public:
    eng::Material stadiumMat;
    eng::GameObject* stadiumIconUI = nullptr;
    eng::GameObject* requiredLevelUI = nullptr;

    void start() override;
};
