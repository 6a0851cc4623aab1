#pragma once

#include "services/store/StoreTypes.h"

class StoreController;
class ExtensionProvider;

// What the store tells a purchase handler, always on the main loop between frames. The store keeps
// the listener for the rest of the run, so it must outlive every purchase it started.
class StoreListener {
  public:
    virtual ~StoreListener() = default;
    virtual void OnInitialized(StoreController& controller, ExtensionProvider& extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};
