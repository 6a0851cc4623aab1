#pragma once

#include "engine/render/Renderer.h"
#include "game/shop/ItemShop.h"

#include <vector>

// The team shop: teams for sale, and owned teams that open their upgrade screen.
class ShopController : public ItemShop {
  public:
    std::vector<eng::Material> availableFlags; // per team id

    ShopController();
    void awake() override;

  private:
    void dress(ShopButton& button, int id) override;
    void markOwned(eng::GameObject& button, ShopButton& item) override;
    void upgradeTapped();
};
