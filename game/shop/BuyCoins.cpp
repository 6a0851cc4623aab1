/*
 * Sells coins by way of a button method, a store handler kept for the run, and grant as its
 * callback. grant works out the new balance and stores it before it uploads, backs up and sets the
 * statics that start the coin screen's count. It touches no Instance, so a purchase confirmed
 * after the screen has gone is still stored.
 */
#include "game/shop/BuyCoins.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/CloudSave.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shop/CoinMoneyController.h"
#include "game/shop/StorePurchases.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kPacks{BuyCoins::PRODUCT_COINS1, BuyCoins::PRODUCT_COINS2,
                                            BuyCoins::PRODUCT_COINS3};
// Matched to kPacks by position: "coins2" is at index 1 and gives 500. A new pack needs an entry
// at the same place in both.
constexpr std::array<int, 3> kCoins{200, 500, 2000};

int packOf(const std::string& productId) {
    for (std::size_t i = 0; i < kPacks.size(); ++i) {
        if (productId == kPacks[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

StorePurchases& BuyCoins::store() {
    static StorePurchases purchases({kPacks.begin(), kPacks.end()}, grant);
    return purchases;
}

int BuyCoins::coinsOf(const std::string& productId) {
    const int pack = packOf(productId);
    // The test for -1 must come before the cast, which would turn it into a huge index.
    return pack < 0 ? 0 : kCoins[static_cast<std::size_t>(pack)];
}

void BuyCoins::awake() {
    Instance = this;
}

void BuyCoins::start() {
    // The handler outlives the screen, so a screen opened again finds the controller set and skips
    // a second initialisation.
    if (!store().m_StoreController) {
        store().InitializePurchasing();
    }
}

void BuyCoins::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void BuyCoins::BuyCoins1() {
    store().BuyProductID(PRODUCT_COINS1);
}

void BuyCoins::BuyCoins2() {
    store().BuyProductID(PRODUCT_COINS2);
}

void BuyCoins::BuyCoins3() {
    store().BuyProductID(PRODUCT_COINS3);
}

void BuyCoins::RestorePurchases() {
    store().RestorePurchases();
}

PurchaseProcessingResult BuyCoins::grant(const PurchaseEvent& purchase) {
    const std::string& id = purchase.purchasedProduct.definition.id;
    const int pack = packOf(id);
    if (pack < 0) {
        eng::Log::info("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
        return PurchaseProcessingResult::Pending;
    }
    eng::Log::info(eng::cat("Coins pack ", pack + 1, " buyed"));
    // the stored balance, not the screen's copy: coins earned since the screen opened stay
    const int old = StoredCounter::read(prefkeys::PlayerMoney);
    eng::Log::info(eng::cat("Previous Money: ", old));
    const int now = StoredCounter::saturatingAdd(old, kCoins[static_cast<std::size_t>(pack)]);
    eng::PlayerPrefs::setInts(
        {{prefkeys::PlayerMoney, now}, {StorePurchases::grantKey(purchase.transactionID), 1}});
    CoinMoneyController::availableMoney = now;
    eng::Log::info(eng::cat("New Money after purchasing a coin pack: ", now));
    CloudSave::saveProfile(); // when logged in
    eng::PlayerPrefs::backup(); // a purchase is a safe point
    // Both ends of the count are set before the flag that the coin screen checks in its update.
    CoinMoneyController::pm = old;
    CoinMoneyController::nm = now;
    CoinMoneyController::runMoneyAnim = true;
    return PurchaseProcessingResult::Complete;
}
