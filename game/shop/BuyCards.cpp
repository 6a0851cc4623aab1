/*
 * Turns a store purchase into card tokens. A button method passes its product id to one store
 * handler that lasts for the run, and the handler is given grant as its callback. The callback
 * adds the pack's tokens to the stored balances, then leaves the old and new figures in the live
 * screen's object and in CardMoneyController's statics for the count-up. Since the handler
 * outlives the screen, grant is static and works without an Instance.
 */
#include "game/shop/BuyCards.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/CardManager.h"
#include "game/progression/CardMoneyController.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shop/StorePurchases.h"

#include <array>

namespace {

constexpr std::array<const char*, 3> kPacks{BuyCards::PRODUCT_CARDS1, BuyCards::PRODUCT_CARDS2,
                                            BuyCards::PRODUCT_CARDS3};

} // namespace

StorePurchases& BuyCards::store() {
    // Built on the first call with the pack ids and grant; later calls return the same handler.
    static StorePurchases purchases({kPacks.begin(), kPacks.end()}, grant);
    return purchases;
}

void BuyCards::awake() {
    Instance = this;
}

void BuyCards::start() {
    if (!store().m_StoreController) {
        store().InitializePurchasing();
    }
}

void BuyCards::onDestroy() {
    // If a newer screen has already taken Instance in its awake, that pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void BuyCards::BuyCards1() {
    store().BuyProductID(PRODUCT_CARDS1);
}

void BuyCards::BuyCards2() {
    store().BuyProductID(PRODUCT_CARDS2);
}

void BuyCards::BuyCards3() {
    store().BuyProductID(PRODUCT_CARDS3);
}

void BuyCards::RestorePurchases() {
    store().RestorePurchases();
}

PurchaseProcessingResult BuyCards::grant(const PurchaseEvent& purchase) {
    const std::string& id = purchase.purchasedProduct.definition.id;
    int pack = -1;
    for (std::size_t i = 0; i < kPacks.size(); ++i) {
        // A miss keeps the earlier value, so a match survives the rest of the loop: "cards2" ends
        // as 1, an unknown id as -1.
        pack = id == kPacks[i] ? static_cast<int>(i) : pack;
    }
    if (pack < 0) {
        eng::Log::info("ProcessPurchase: FAIL. Unrecognized product: '" + id + "'");
        return PurchaseProcessingResult::Pending;
    }
    eng::Log::info(eng::cat("cards pack ", pack + 1, " buyed"));
    const int power = StoredCounter::read(prefkeys::PlayerPowerToken);
    const int time = StoredCounter::read(prefkeys::PlayerTimeToken);
    const int aim = StoredCounter::read(prefkeys::PlayerAimToken);
    const eng::Vec3 contents = CardManager::getCardPackTokens(pack);
    const int newPower = StoredCounter::saturatingAdd(power, static_cast<int>(contents.x));
    const int newTime = StoredCounter::saturatingAdd(time, static_cast<int>(contents.y));
    const int newAim = StoredCounter::saturatingAdd(aim, static_cast<int>(contents.z));
    // The three balances and the transaction's grant mark go in one call; written apart, a stop in
    // between could leave tokens without their mark.
    eng::PlayerPrefs::setInts({{prefkeys::PlayerPowerToken, newPower},
                               {prefkeys::PlayerTimeToken, newTime},
                               {prefkeys::PlayerAimToken, newAim},
                               {StorePurchases::grantKey(purchase.transactionID), 1}});
    eng::PlayerPrefs::backup();
    if (Instance) {
        Instance->oldPowerTokens = power;
        Instance->oldTimeTokens = time;
        Instance->oldAimTokens = aim;
        Instance->newPowerTokens = newPower;
        Instance->newTimeTokens = newTime;
        Instance->newAimTokens = newAim;
    }
    // the profile reaches the cloud with the next upload
    CardMoneyController::ppt = power;
    CardMoneyController::ptt = time;
    CardMoneyController::pat = aim;
    CardMoneyController::npt = newPower;
    CardMoneyController::ntt = newTime;
    CardMoneyController::nat = newAim;
    CardMoneyController::runMoneyAnim = true;
    return PurchaseProcessingResult::Complete;
}
