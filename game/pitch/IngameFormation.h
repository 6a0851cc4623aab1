#pragma once

#include "game/shell/TapScreen.h"

#include <vector>

namespace eng {
class GameObject;
class TextMesh;
} // namespace eng

// The in-match formation panel: the pause menu opens it for one side, a tap on a formation stores
// it for that side, and the tick marks the choice. The units take it up at their next line-up.
class IngameFormation : public TapScreen {
  public:
    static inline int formationChangeRequestID = 1;          // 1 = player 1, 2 = player 2
    std::vector<eng::GameObject*> availableFormationButtons; // by formation id
    eng::GameObject* tickGo = nullptr;
    eng::TextMesh* requestByLabel = nullptr;
    int player1Formation = 0;
    int player2Formation = 0;

    IngameFormation() : TapScreen(tapstyles::IngameFormation) {}
    void awake() override;
    void onEnable() override;

  private:
    void screenUpdate() override;
    void putTick(eng::GameObject* button);
    void save(int formationId);
};
