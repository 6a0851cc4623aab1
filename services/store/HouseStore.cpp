/*
 * Plays the part of a store on this machine: a purchase opens a dialog, a confirmed answer is
 * recorded in a ledger, and the listener is told the result through the service queue. Control
 * runs from startPurchase through answerPurchase and deliver to finish. All of it shares one
 * static State, so a single purchase can be open at a time across all controllers. A paid entry
 * stays unfinished in the ledger until finish, and Initialize delivers such entries again, so an
 * interruption after payment does not lose the purchase.
 */
#include "services/store/HouseStore.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "services/store/StoreDialog.h"
#include "services/store/StoreListener.h"

#include <cstdlib>
#include <sstream>

namespace {

struct State {
    std::filesystem::path ledgerFile;
    std::map<std::string, HouseStore::Listing> catalogue;
    std::unique_ptr<StoreLedger> ledger;
    // Owns the controllers; queued calls and buying hold plain pointers to them. Nothing but reset
    // removes one.
    std::vector<std::unique_ptr<StoreController>> controllers;
    ExtensionProvider extensions;
    HouseStore::Answer answer = HouseStore::Answer::Ask;
    HouseStore::Fault fault = HouseStore::Fault::None;
    bool unavailable = false;
    // Non-null while a purchase waits for its answer, and names the controller that gets the
    // result; product has meaning only during that time.
    StoreController* buying = nullptr;
    Product product;
};

State& state() {
    static State s;
    return s;
}

// The faults end the program the way a crash or a kill would: no clean-up, no flushing.
[[noreturn]] void stop(const char* where) {
    eng::Log::warning(std::string("Store stand-in: the program stops ") + where + ", as asked");
    std::_Exit(86);
}

} // namespace

void HouseStore::configure(std::filesystem::path ledgerFile, std::map<std::string, Listing> catalogue) {
    auto& s = state();
    s.ledgerFile = std::move(ledgerFile);
    s.catalogue = std::move(catalogue);
    // Dropping the open ledger makes the next ledger() call open the new file.
    s.ledger.reset();
}

// Words are collected in locals and stored only once all are known, so a false result leaves the
// earlier mode as it was. Each call replaces the whole mode: after "confirm,stop-after-payment", a
// call with "cancel" also clears the fault. Of several answers the last wins, and empty text
// restores the defaults.
bool HouseStore::setMode(const std::string& text) {
    Answer answer = Answer::Ask;
    Fault fault = Fault::None;
    bool unavailable = false;
    std::istringstream words(text);
    for (std::string word; std::getline(words, word, ',');) {
        if (word == "ask" || word == "confirm" || word == "cancel" || word == "decline") {
            answer = word == "ask"       ? Answer::Ask
                     : word == "confirm" ? Answer::Confirm
                     : word == "cancel"  ? Answer::Cancel
                                         : Answer::Decline;
        } else if (word == "unavailable") {
            unavailable = true;
        } else if (word == "stop-after-payment" || word == "stop-before-finish") {
            fault = word == "stop-after-payment" ? Fault::StopAfterPayment : Fault::StopBeforeFinish;
        } else {
            return false;
        }
    }
    auto& s = state();
    s.answer = answer;
    s.fault = fault;
    s.unavailable = unavailable;
    return true;
}

void HouseStore::reset() {
    state() = State{};
}

HouseStore::Answer HouseStore::answer() {
    return state().answer;
}

// Opened on first use with the path set by then, so configure has to come before anything that
// reads or pays.
StoreLedger& HouseStore::ledger() {
    auto& s = state();
    if (!s.ledger) {
        s.ledger = std::make_unique<StoreLedger>(s.ledgerFile);
    }
    return *s.ledger;
}

void HouseStore::Initialize(StoreListener& listener, std::vector<ProductDefinition> products) {
    auto& s = state();
    if (s.unavailable) {
        eng::ServiceQueue::post(
            [&listener] { listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable); });
        return;
    }
    // The plain pointer stays valid when the vector grows, because only the owning pointers move,
    // not the controllers.
    auto* controller =
        s.controllers.emplace_back(std::make_unique<StoreController>(listener, std::move(products))).get();
    eng::ServiceQueue::post([controller] {
        controller->listener().OnInitialized(*controller, state().extensions);
        // what was paid and never completed comes again, in the order it was paid
        const auto unfinished = ledger().unfinished();
        // Runs over a copy, since deliver may finish entries in the ledger meanwhile.
        // OnInitialized has already been called, so the listener knows its controller before
        // purchases arrive. Entries for products this controller does not sell stay unfinished.
        for (const auto& entry : unfinished) {
            if (controller->sells(entry.productId)) {
                deliver(*controller, entry);
            }
        }
    });
}

// An id missing from the catalogue still gives a Product, marked unavailable and with empty title
// and price, rather than an empty optional.
std::optional<Product> HouseStore::listed(const ProductDefinition& definition) {
    const auto& catalogue = state().catalogue;
    const auto found = catalogue.find(definition.id);
    Product product{definition, found != catalogue.end(), "", ""};
    if (found != catalogue.end()) {
        product.title = found->second.title;
        product.price = found->second.price;
    }
    return product;
}

void HouseStore::startPurchase(StoreController& controller, const Product& product) {
    auto& s = state();
    // The product is captured by value because the posted call may run after the caller's object
    // is gone.
    auto refuse = [&controller, product](PurchaseFailureReason reason) {
        eng::ServiceQueue::post(
            [&controller, product, reason] { controller.listener().OnPurchaseFailed(product, reason); });
    };
    if (s.buying) {
        refuse(PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (!product.availableToPurchase) {
        refuse(PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Set before the dialog opens: an answer that came while it opens would otherwise find no
    // buyer and be dropped.
    s.buying = &controller;
    s.product = product;
    StoreDialog::get().open(product);
}

void HouseStore::answerPurchase(std::optional<PurchaseFailureReason> refusal) {
    auto& s = state();
    // Takes the buyer and clears it in one step, so a second answer to the same purchase does
    // nothing and a new purchase can start.
    StoreController* controller = std::exchange(s.buying, nullptr);
    if (!controller) {
        return;
    }
    const Product product = s.product;
    if (refusal) {
        eng::ServiceQueue::post([controller, product, reason = *refusal] {
            controller->listener().OnPurchaseFailed(product, reason);
        });
        return;
    }
    // The payment is recorded before delivery is queued. If the program stops in between, the
    // entry is still unfinished and the next Initialize delivers it.
    const auto paid = ledger().pay(product.definition.id);
    if (!paid) {
        eng::ServiceQueue::post([controller, product] {
            controller->listener().OnPurchaseFailed(product, PurchaseFailureReason::Unknown);
        });
        return;
    }
    if (s.fault == Fault::StopAfterPayment) {
        stop("after the payment");
    }
    eng::ServiceQueue::post([controller, entry = *paid] { deliver(*controller, entry); });
}

// The controller must sell the entry's product, which Initialize checks beforehand. A listener can
// see the same transactionID twice, if the program stops after ProcessPurchase but before finish,
// so it has to recognise a purchase it already granted.
void HouseStore::deliver(StoreController& controller, const StoreLedger::Entry& entry) {
    auto product = controller.product(entry.productId);
    const auto result = controller.listener().ProcessPurchase({*product, entry.transactionID});
    // Any other result leaves the entry unfinished, to be delivered again at a later Initialize
    // unless it is finished before.
    if (result == PurchaseProcessingResult::Complete) {
        if (state().fault == Fault::StopBeforeFinish) {
            stop("before the store records the completed purchase");
        }
        finish(entry.transactionID);
    }
}

void HouseStore::finish(const std::string& transactionID) {
    ledger().finish(transactionID);
}
