#pragma once

#include "services/store/StoreListener.h"

#include <functional>
#include <string>
#include <vector>

// What the two store handlers (coin packs, card packs) share: the class's one store
// initialisation for the run, starting and restoring purchases, and the store's callbacks with
// their log lines. Each handler grants its own products. A purchase is granted at most once: its
// goods and the record that its transaction was paid are stored in one write, so a purchase the
// store delivers again (the game stopped before it could answer) is answered complete unpaid.
class StorePurchases : public StoreListener {
  public:
    // Grants what the product gives and answers; runs only for a transaction not granted before.
    using Grant = std::function<PurchaseProcessingResult(const PurchaseEvent&)>;

    StorePurchases(std::vector<std::string> productIds, Grant grant);

    StoreController* m_StoreController = nullptr;
    ExtensionProvider* m_StoreExtensionProvider = nullptr;

    bool IsInitialized() const { return m_StoreController && m_StoreExtensionProvider; }
    void InitializePurchasing();
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    // Forgets the initialisation (a new run, in tests).
    void reset();

    // The key that records a granted transaction, written with its goods.
    static std::string grantKey(const std::string& transactionID);

    void OnInitialized(StoreController& controller, ExtensionProvider& extensions) override;
    void OnInitializeFailed(InitializationFailureReason reason) override;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override;
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override;

  private:
    std::vector<std::string> productIds_;
    Grant grant_;
    bool initializing_ = false;
};
