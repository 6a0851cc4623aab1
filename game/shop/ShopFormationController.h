#pragma once

#include "game/shop/ItemShop.h"

// The formation shop: formations for sale; owned ones can no longer be tapped.
class ShopFormationController : public ItemShop {
  public:
    ShopFormationController();

  private:
    void dress(ShopButton&, int) override {}
    void markOwned(eng::GameObject& button, ShopButton& item) override;
};
