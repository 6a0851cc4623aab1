/*
 * Connects the handlers to the store: it initialises once, starts purchases by product id and
 * passes paid ones to the handler's grant. Buying and restoring need OnInitialized to have come
 * first; until then they log and return. The outcome of a purchase arrives later, in
 * ProcessPurchase or OnPurchaseFailed.
 */
#include "game/shop/StorePurchases.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/store/HouseStore.h"

StorePurchases::StorePurchases(std::vector<std::string> productIds, Grant grant)
    : productIds_(std::move(productIds)), grant_(std::move(grant)) {}

// Transaction "42" gives "StoreTransaction-42". These keys stay in the player's stored prefs, so
// with another prefix earlier grants would no longer be recognised.
std::string StorePurchases::grantKey(const std::string& transactionID) {
    return "StoreTransaction-" + transactionID;
}

void StorePurchases::InitializePurchasing() {
    if (IsInitialized() || initializing_) {
        return;
    }
    // Set before the call, because either callback clears it. If the store answered during
    // Initialize, setting it afterwards would leave it true and block any later attempt.
    initializing_ = true;
    std::vector<ProductDefinition> products;
    for (const auto& id : productIds_) {
        products.push_back({id, id, ProductType::Consumable});
    }
    HouseStore::Initialize(*this, std::move(products));
}

void StorePurchases::reset() {
    m_StoreController = nullptr;
    m_StoreExtensionProvider = nullptr;
    initializing_ = false;
}

// Keeps plain pointers without owning what they point to. IsInitialized turns true only once both
// are set.
void StorePurchases::OnInitialized(StoreController& controller, ExtensionProvider& extensions) {
    eng::Log::info("OnInitialized: PASS");
    initializing_ = false;
    m_StoreController = &controller;
    m_StoreExtensionProvider = &extensions;
}

void StorePurchases::OnInitializeFailed(InitializationFailureReason reason) {
    initializing_ = false; // the next scene start of a handler tries again
    eng::Log::info("OnInitializeFailed InitializationFailureReason:" + toString(reason));
}

void StorePurchases::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        eng::Log::info("BuyProductID FAIL. Not initialized.");
        return;
    }
    const auto product = m_StoreController->product(productId);
    // An unknown id and a product that cannot be bought now end the same way: a log line, and no
    // callback from here.
    if (!product || !product->availableToPurchase) {
        eng::Log::info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
                       "for purchase");
        return;
    }
    eng::Log::info("Purchasing product asychronously: '" + product->definition.id + "'");
    m_StoreController->InitiatePurchase(*product);
}

PurchaseProcessingResult StorePurchases::ProcessPurchase(const PurchaseEvent& purchase) {
    // This class only reads the record. The grant has to write 1 under this key in the same write
    // as the goods, or a repeated delivery would be paid out again.
    if (eng::PlayerPrefs::getInt(grantKey(purchase.transactionID)) == 1) {
        eng::Log::info("ProcessPurchase: '" + purchase.transactionID + "' was granted before; completing it");
        return PurchaseProcessingResult::Complete;
    }
    return grant_(purchase);
}

void StorePurchases::OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) {
    eng::Log::info("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
                   "', PurchaseFailureReason: " + toString(reason));
}

void StorePurchases::RestorePurchases() {
    if (!IsInitialized()) {
        eng::Log::info("RestorePurchases FAIL. Not initialized.");
        return;
    }
#if defined(__APPLE__)
    eng::Log::info("RestorePurchases started ...");
    m_StoreExtensionProvider->RestoreTransactions([](bool result) {
        eng::Log::info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                       ". If no further messages, no purchases available to restore.");
    });
#else
    eng::Log::info("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer");
#endif
}
