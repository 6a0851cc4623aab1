#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/shell/TapScreen.h"

#include <array>
#include <memory>

namespace eng {
class GameObject;
}

// The card pack shop: three packs bought with coins. A purchase stores the coins and the pack's
// tokens at once, then plays the payment, the opening and the envelope with the contents, and
// counts the token balances up.
class CardMoneyController : public TapScreen {
  public:
    std::array<eng::GameObject*, 3> cardPriceLabel{};
    std::array<eng::GameObject*, 3> cardAmountLabel{};
    std::array<eng::GameObject*, 3> cardPackImage{}; // each carries its opening
    eng::GameObject* powerTokenUI = nullptr;
    eng::GameObject* timeTokenUI = nullptr;
    eng::GameObject* aimTokenUI = nullptr;
    int playerPowerToken = 0, playerTimeToken = 0, playerAimToken = 0;
    eng::GameObject* CardEnvelopPanel = nullptr;
    eng::GameObject* Envelop_PowerTokenUI = nullptr;
    eng::GameObject* Envelop_TimeTokenUI = nullptr;
    eng::GameObject* Envelop_AimTokenUI = nullptr;
    std::shared_ptr<eng::AudioClip> coinsCheckout, tokensAddSfx, notEnoughCoin, tapSfx;
    bool runOnceFlag = false;
    eng::GameObject* playerMoney = nullptr;
    int oldMoney = 0, newMoney = 0;
    int oldPowerTokens = 0, oldTimeTokens = 0, oldAimTokens = 0;
    int newPowerTokens = 0, newTimeTokens = 0, newAimTokens = 0;
    eng::Vec3 cardContents{};

    // Shared with the store's card packs, which count the tokens up on this screen the same way.
    static inline bool runMoneyAnim = false;
    static inline int ppt = 0, npt = 0, ptt = 0, ntt = 0, pat = 0, nat = 0;
    static inline int availableMoney = 0;

    CardMoneyController() : TapScreen(tapstyles::CardMoneyController) {}
    void awake() override;

  private:
    void screenStart() override;
    void screenUpdate() override;
    void packTapped(int pack);
    eng::Routine openPack(int pack);
    eng::Routine animateToken(int pFrom, int pTo, int tFrom, int tTo, int aFrom, int aTo);
    void showTokens(int power, int time, int aim);
};
