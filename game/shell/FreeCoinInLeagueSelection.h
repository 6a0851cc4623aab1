#pragma once

#include "game/shell/TapScreen.h"

namespace eng {
class Collider;
class MeshRenderer;
} // namespace eng

// The video button of the league selection: lit and tappable whenever a rewarded video is loaded;
// a tap shows it (the coins come when it closes, AdvertManager) and reloads the screen after.
class FreeCoinInLeagueSelection : public TapScreen {
  public:
    static constexpr float enableAfterSeconds = 1;
    static constexpr float reloadAfterSeconds = 3;

    bool tapFlag = false;
    eng::GameObject* adManager = nullptr;

    FreeCoinInLeagueSelection();
    void awake() override;

  private:
    void screenStart() override;
    void screenUpdate() override;
    void setLit(bool lit);
    eng::Routine reloadLater();

    eng::Collider* collider_ = nullptr;
    eng::MeshRenderer* renderer_ = nullptr;
    float sinceStart_ = 0;
};
