#pragma once

#include "engine/scene/Behaviour.h"
#include "services/store/StoreTypes.h"

#include <string>

class StorePurchases;

// Sells the three card packs through the store: a confirmed one adds the pack's tokens as a card
// pack bought with coins does, and has the card pack screen count the token balances up.
class BuyCards : public eng::Behaviour {
  public:
    static inline BuyCards* Instance = nullptr;
    static constexpr const char* PRODUCT_CARDS1 = "cards1";
    static constexpr const char* PRODUCT_CARDS2 = "cards2";
    static constexpr const char* PRODUCT_CARDS3 = "cards3";

    static StorePurchases& store();

    int oldPowerTokens = 0, oldTimeTokens = 0, oldAimTokens = 0;
    int newPowerTokens = 0, newTimeTokens = 0, newAimTokens = 0;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void BuyCards1();
    void BuyCards2();
    void BuyCards3();
    void RestorePurchases();

  private:
    static PurchaseProcessingResult grant(const PurchaseEvent& purchase);
};
