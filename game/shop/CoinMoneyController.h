#pragma once

#include "game/shell/TapScreen.h"

#include <memory>

namespace eng {
class AudioClip;
class GameObject;
} // namespace eng

// The coin pack screen: the balance, three coin packs bought in the store, and the count-up of
// the balance once the store confirms a purchase (then the screen reloads).
class CoinMoneyController : public TapScreen {
  public:
    static constexpr float reloadLevelTimer = 3.5f;

    std::shared_ptr<eng::AudioClip> coinsCheckout, tapSfx;
    bool runOnceFlag = false;
    eng::GameObject* playerMoney = nullptr;

    // Set by the coin purchase: count the balance from pm to nm.
    static inline bool runMoneyAnim = false;
    static inline int pm = 0, nm = 0;
    static inline int availableMoney = 0;

    CoinMoneyController();
    void awake() override;

  private:
    void screenStart() override;
    void screenUpdate() override;
    void showMoney(int coins);
    eng::Routine countUp();
    eng::Routine reloadAfter(float seconds);
};
