#pragma once

#include "services/store/StoreTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class StoreListener;

// What an initialised handler keeps to buy with: its products and the purchase calls. Made by the
// store for each successful initialisation and kept for the rest of the run.
class StoreController {
  public:
    StoreController(StoreListener& listener, std::vector<ProductDefinition> products)
        : listener_(listener), products_(std::move(products)) {}

    // The product as the store lists it; none for an id this handler did not initialise with.
    std::optional<Product> product(const std::string& id) const;
    // Shows the store's purchase dialogue; the answer comes later through the listener.
    void InitiatePurchase(const Product& product);
    // Completes a purchase that the handler answered pending earlier.
    void ConfirmPendingPurchase(const std::string& transactionID);

    StoreListener& listener() const { return listener_; }
    bool sells(const std::string& id) const;

  private:
    StoreListener& listener_;
    std::vector<ProductDefinition> products_;
};

// The store's platform extensions; the only one used is the Apple store's restore.
class ExtensionProvider {
  public:
    // Asks the store to deliver past purchases again; answers whether it could.
    void RestoreTransactions(std::function<void(bool)> done);
};
