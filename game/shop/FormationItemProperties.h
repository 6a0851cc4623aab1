#pragma once

#include "game/shop/ShopButton.h"

// One formation on the formation shop's strip: its label and price.
class FormationItemProperties : public ShopButton {
  public:
    eng::GameObject* formationUI = nullptr;

    void start() override;
};
