#pragma once

#include <string>
#include <vector>

enum class ProductType { Consumable };

struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

// A product as the store lists it.
struct Product {
    ProductDefinition definition;
    bool availableToPurchase = false;
    std::string title;
    std::string price; // as the store shows it, currency included
};

// One paid purchase the game is asked to grant.
struct PurchaseEvent {
    Product purchasedProduct;
    std::string transactionID;
};

// The game's answer to a purchase: Complete once the goods are granted; Pending keeps the purchase
// with the store, which delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete = 0, Pending = 1 };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    Unknown
};

std::string toString(InitializationFailureReason reason);
std::string toString(PurchaseFailureReason reason);
