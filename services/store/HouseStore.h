#pragma once

#include "services/store/StoreController.h"
#include "services/store/StoreLedger.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StoreListener;

// The store purchase service, stood in for by our own: products come from a catalogue of titles
// and prices, each purchase is confirmed or cancelled by the player in a dialogue over the game,
// and a paid purchase stays in the store's own file until the game answers "complete", so one
// the game never granted (a crash between payment and grant) is delivered again at the next
// initialisation, and a completed one never again.
class HouseStore {
  public:
    struct Listing {
        std::string title;
        std::string price;
    };
    enum class Answer { Ask, Confirm, Cancel, Decline };
    enum class Fault { None, StopAfterPayment, StopBeforeFinish };

    static void configure(std::filesystem::path ledgerFile, std::map<std::string, Listing> catalogue);
    // How purchases and start-up go, for tests and automation: comma-separated words among "ask"
    // (the player answers the dialogue), "confirm", "cancel", "decline" (the dialogue answers
    // itself after a moment; decline: the payment fails), "unavailable" (initialisation fails), and
    // the faults "stop-after-payment", "stop-before-finish" (the program ends at that point, as a
    // crash would). Empty: "ask". False for other text, leaving the settings as they were.
    static bool setMode(const std::string& text);
    static void reset();

    // One of the listener's OnInitialized or OnInitializeFailed follows a moment later; then every
    // unfinished purchase of these products is delivered again.
    static void Initialize(StoreListener& listener, std::vector<ProductDefinition> products);

    static constexpr double kAnswerSeconds = 0.4;

    // The store's own side.
    static std::optional<Product> listed(const ProductDefinition& definition);
    static void startPurchase(StoreController& controller, const Product& product);
    // The dialogue's answer: none pays for the product; a reason turns the purchase down.
    static void answerPurchase(std::optional<PurchaseFailureReason> refusal);
    static void finish(const std::string& transactionID);
    static Answer answer();

  private:
    static void deliver(StoreController& controller, const StoreLedger::Entry& entry);
    static StoreLedger& ledger();
};
