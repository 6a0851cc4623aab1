#pragma once

#include "engine/render/Renderer.h"
#include "game/shop/ItemShop.h"

#include <functional>
#include <vector>

// The stadium shop: stadiums for sale, and stadiums opened by the player's level alone.
class ShopStadiumController : public ItemShop {
  public:
    std::vector<eng::Material> availableStadiums; // per stadium id
    // The player level each stadium needs: the catalogue's third value unless a scene sets another.
    std::function<int(int stadiumId)> requiredLevel;

    ShopStadiumController();

  private:
    void dress(ShopButton& button, int id) override;
    void markOwned(eng::GameObject& button, ShopButton& item) override;
    void afterBuild() override;
};
