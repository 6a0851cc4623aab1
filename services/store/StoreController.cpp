/*
 * Passes a handler's purchase calls on to HouseStore and keeps no purchase state of its own. The
 * product list given at construction decides which ids this controller knows.
 */
#include "services/store/StoreController.h"

#include "engine/core/ServiceQueue.h"
#include "services/store/HouseStore.h"

#include <algorithm>

// Matches on id, not storeSpecificId. The title and price are asked of HouseStore on each call,
// not cached.
std::optional<Product> StoreController::product(const std::string& id) const {
    const auto found = std::find_if(products_.begin(), products_.end(),
                                    [&](const ProductDefinition& p) { return p.id == id; });
    if (found == products_.end()) {
        return std::nullopt;
    }
    return HouseStore::listed(*found);
}

bool StoreController::sells(const std::string& id) const {
    return std::any_of(products_.begin(), products_.end(),
                       [&](const ProductDefinition& p) { return p.id == id; });
}

void StoreController::InitiatePurchase(const Product& product) {
    HouseStore::startPurchase(*this, product);
}

void StoreController::ConfirmPendingPurchase(const std::string& transactionID) {
    HouseStore::finish(transactionID);
}

// Posts the answer instead of calling `done` from here.
void ExtensionProvider::RestoreTransactions(std::function<void(bool)> done) {
    // consumables are used up once granted: nothing is left to restore
    eng::ServiceQueue::post([done = std::move(done)] { done(true); });
}
