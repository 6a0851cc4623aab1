#pragma once

#include "engine/scene/Behaviour.h"
#include "services/store/StoreTypes.h"

#include <string>

class StorePurchases;

// Sells the three coin packs through the store. The coin pack screen starts the purchases; a
// confirmed one stores the coins, uploads the profile when logged in, and has that screen count
// the balance up.
class BuyCoins : public eng::Behaviour {
  public:
    static inline BuyCoins* Instance = nullptr;
    static constexpr const char* PRODUCT_COINS1 = "coins1";
    static constexpr const char* PRODUCT_COINS2 = "coins2";
    static constexpr const char* PRODUCT_COINS3 = "coins3";

    // The class's store handler, initialised once for the run.
    static StorePurchases& store();
    // The coins a pack gives; 0 for any other product id.
    static int coinsOf(const std::string& productId);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void BuyCoins1();
    void BuyCoins2();
    void BuyCoins3();
    void RestorePurchases();

  private:
    static PurchaseProcessingResult grant(const PurchaseEvent& purchase);
};
