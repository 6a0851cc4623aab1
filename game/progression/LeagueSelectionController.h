#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Prefabs.h"
#include "game/shell/TapScreen.h"

#include <memory>

namespace eng {
class GameObject;
}

class LeagueItemProperties;

// The league selection screen: a strip of the nine league cards that the player drags and that
// snaps to the nearest card; tapping the centred card pays its entry fee and starts its match.
class LeagueSelectionController : public TapScreen {
  public:
    static constexpr int fixedSpaceBetweenElements = 16;

    eng::GameObject* loadingPlane = nullptr;
    eng::Prefabs::Factory leagueButtonPrefab; // a card, tagged "LeagueButton"
    int startingX = 0;
    eng::GameObject* leagueButtonHolder = nullptr;
    bool canSlide = true;
    bool isSliding = false;
    float touchDeltaPosition = 0;
    float scrollSpeedModifier = 1.5f;
    std::shared_ptr<eng::AudioClip> tapSfx, coinsCheckout, notEnoughMoney;
    eng::GameObject* playerMoney = nullptr;
    int availableMoney = 0;
    eng::GameObject* adManager = nullptr;
    static inline int pm = 0;
    static inline int nm = 0;
    eng::Vec3 mouseDelta{};
    eng::Vec3 mouseLastPos{};

    LeagueSelectionController() : TapScreen(tapstyles::LeagueSelectionController) {}
    void awake() override;
    void lateUpdate() override;

    // The fixed point nearest to a strip position: 0, -16, ..., one per card.
    static float getNearestFixPoint(float x);
    // Whether a balance pays a fee.
    static bool canPay(int balance, int fee) { return balance >= fee; }

  private:
    void screenStart() override;
    void screenUpdate() override;
    bool tapsReadable() const override { return !isSliding; }
    void leagueTapped();
    eng::Routine enterLeague(LeagueItemProperties& league);
    eng::Routine moveHolderToFixedPosition(float current, float target);
    eng::Routine slideGate();
    void setStripX(float x);
    float stripX() const;
};
