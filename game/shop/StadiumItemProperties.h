#pragma once

#include "game/shop/ShopButton.h"

// One stadium on the stadium shop's strip: its picture, price and level requirement.
class StadiumItemProperties : public ShopButton {
  public:
    eng::Material stadiumMat;
    eng::GameObject* stadiumIconUI = nullptr;
    eng::GameObject* requiredLevelUI = nullptr;
    // A pale plate behind the requirement: its fixed dark green is unreadable on the dark card.
    eng::GameObject* requiredLevelPlate = nullptr;

    void start() override;
};
