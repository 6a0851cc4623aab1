#pragma once

#include "engine/core/Math.h"
#include "game/shop/ShopButton.h"

#include <vector>

// One formation on the formation shop's strip: its label and price, and its five pieces standing
// on a little pitch.
class FormationItemProperties : public ShopButton {
  public:
    eng::GameObject* formationUI = nullptr;
    std::vector<eng::GameObject*> pieceUI; // in formation place order
    eng::Vec3 pitchCentre{};               // of the little pitch, in the pieces' parent's space
    eng::Vec2 pitchHalfSize{1, 1};         // its half width and half height there

    void start() override;
};
