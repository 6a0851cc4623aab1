/*
 * Plays purchases through the store inside a running engine, one frame at a time, and checks what
 * the purchase handler hears and what stays in the purchase file. A purchase goes from `buy` to
 * the dialogue, is answered by a tap or by the store's mode, and reaches the handler, whose answer
 * decides whether the file keeps it as unfinished. `startRun` plays a restart of the program:
 * engine, store and handler are replaced while the file stays. The store's state is static, so it
 * must be reset between runs and between tests.
 */
#include "services/store/HouseStore.h"
#include "engine/app/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/UIText.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "services/store/StoreLedger.h"
#include "services/store/StoreListener.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Waits below turn seconds into frames with the same 30, so the two must change together.
constexpr float kFrame = 1.0f / 30;

// A purchase handler that writes down what it hears and answers as told.
class Handler : public StoreListener {
  public:
    // `Complete` ends the purchase at once; `Pending` leaves it in the file until it is confirmed
    // or a later run answers `Complete`.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    // Null until initialisation succeeds, and it stays null when that fails, so `buy` cannot be
    // used in such a run.
    StoreController* controller = nullptr;
    std::vector<std::string> heard;
    std::vector<std::string> transactions;

    void OnInitialized(StoreController& c, ExtensionProvider&) override {
        controller = &c;
        heard.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason reason) override {
        heard.push_back("init failed " + toString(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) override {
        heard.push_back("process " + purchase.purchasedProduct.definition.id);
        transactions.push_back(purchase.transactionID);
        return answer;
    }
    void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) override {
        heard.push_back("failed " + product.definition.id + " " + toString(reason));
    }
};

// Stands for the game under the dialogue: it counts the presses that get through to an ordinary
// behaviour.
class PressCounter : public eng::Behaviour {
  public:
    int presses = 0;
    void update() override { presses += eng::Input::getMouseButtonDown(0) ? 1 : 0; }
};

using Heard = std::vector<std::string>;

class HouseStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { startRun(); }
    void TearDown() override {
        engine_.reset();
        HouseStore::reset();
    }

    // A run of the program: a fresh store stand-in over the same purchase file.
    void startRun(const char* mode = "ask",
                  PurchaseProcessingResult answer = PurchaseProcessingResult::Complete) {
        // The store was given a reference to the old handler, so it is reset before that handler
        // is replaced further down.
        engine_.reset();
        HouseStore::reset();
        // `coins3` is left out here but asked for in `Initialize`, which gives the tests a product
        // the store does not sell.
        HouseStore::configure(ledgerFile(),
                              {{"coins1", {"200 coins", "$0.99"}}, {"coins2", {"500 coins", "$1.99"}}});
        ASSERT_TRUE(HouseStore::setMode(mode));
        engine_ = std::make_unique<eng::Engine>();
        handler_ = std::make_unique<Handler>();
        handler_->answer = answer;
        HouseStore::Initialize(*handler_, {{"coins1", "coins1"}, {"coins2", "coins2"}, {"coins3", "coins3"}});
        // Initialisation and the repeat of unfinished purchases are reported within these frames,
        // so a test can read `heard` as soon as this returns.
        frames(2);
    }
    std::filesystem::path ledgerFile() const { return folder_.path() / "store.json"; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->runFrame(kFrame);
        }
    }
    void tap(const char* name) {
        auto* object = eng::GameObject::find(name);
        ASSERT_NE(object, nullptr) << name;
        // Taken once, before the press, so the release lands on the same spot even if the press
        // changes the screen. Press and release get a frame each.
        const auto at = *eng::ScriptedInput::aimPoint(*object);
        const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, at};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{eng::InputEvent::Type::PointerUp, 0, at};
        engine_->runFrame(kFrame, {&up, 1});
    }
    // The id must be one of those given to `Initialize`; for any other, `product` returns nothing
    // to dereference.
    void buy(const char* id) { handler_->controller->InitiatePurchase(*handler_->controller->product(id)); }
    // Opens the file afresh, so it counts what a restarted program would find and not what the
    // store has in memory.
    size_t unfinished() const { return StoreLedger(ledgerFile()).unfinished().size(); }

    TempFolder folder_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<Handler> handler_;
};

TEST_F(HouseStoreTest, ProductsAreListedAsTheCatalogueHasThem) {
    ASSERT_EQ(handler_->heard, Heard{"initialized"});
    auto& c = *handler_->controller;
    const auto coins = c.product("coins2");
    ASSERT_TRUE(coins);
    EXPECT_TRUE(coins->availableToPurchase);
    EXPECT_EQ(coins->title, "500 coins");
    EXPECT_EQ(coins->price, "$1.99");
    // An unlisted product of the handler is still returned, marked unavailable, while an id it
    // never asked for gives an empty result.
    EXPECT_FALSE(c.product("coins3")->availableToPurchase) << "initialised, but the store does not list it";
    EXPECT_FALSE(c.product("cards1")) << "not one of this handler's products";
}

TEST_F(HouseStoreTest, TheDialogueShowsThePurchaseHoldsTheTapsAndPaysOnBuy) {
    auto* game = eng::GameObject::create("Game")->addComponent<PressCounter>();
    buy("coins2");
    frames(1);
    ASSERT_NE(eng::GameObject::find("StoreDialog"), nullptr);
    EXPECT_EQ(eng::GameObject::find("StoreItem")->getComponent<eng::UIText>()->text, "500 coins");
    EXPECT_EQ(eng::GameObject::find("StorePrice")->getComponent<eng::UIText>()->text, "$1.99");
    // A second purchase is refused while the first waits for its answer, and the first is left as
    // it was: the confirm below still delivers `coins2`.
    buy("coins1");
    frames(2);
    EXPECT_EQ(handler_->heard.back(), "failed coins1 ExistingPurchasePending");
    tap("StoreItem"); // not a button
    EXPECT_EQ(game->presses, 0);
    tap("StoreConfirm");
    frames(1);
    EXPECT_EQ(handler_->heard.back(), "process coins2");
    EXPECT_EQ(eng::GameObject::find("StoreDialog"), nullptr);
    EXPECT_EQ(unfinished(), 0u) << "answered complete: the store forgets it";
}

TEST_F(HouseStoreTest, CancelledOrDeclinedPurchasesChargeNothing) {
    EXPECT_EQ(eng::GameObject::find("StoreConfirm"), nullptr) << "no purchase, no dialogue";
    buy("coins1");
    frames(1);
    tap("StoreCancel");
    frames(1);
    EXPECT_EQ(handler_->heard.back(), "failed coins1 UserCancelled");
    EXPECT_EQ(unfinished(), 0u);

    const struct {
        const char* mode;
        const char* last;
    } answers[] = {{"confirm", "process coins1"},
                   {"cancel", "failed coins1 UserCancelled"},
                   {"decline", "failed coins1 PaymentDeclined"}};
    // In these modes the store answers by itself, so nothing is tapped. Each pass has a new
    // handler, and `heard` holds that mode's lines alone.
    for (const auto& a : answers) {
        SCOPED_TRACE(a.mode);
        startRun(a.mode);
        buy("coins1");
        // Stops two frames short of the answer, with the dialogue still up; the four frames after
        // it go two past that point.
        frames(static_cast<int>(HouseStore::kAnswerSeconds * 30) - 2);
        EXPECT_NE(eng::GameObject::find("StoreDialog"), nullptr) << "the dialogue shows a moment";
        frames(4);
        EXPECT_EQ(handler_->heard.back(), a.last);
    }
}

TEST_F(HouseStoreTest, APendingPurchaseComesAgainAtEachStartUntilCompleted) {
    handler_->answer = PurchaseProcessingResult::Pending;
    buy("coins1");
    frames(1);
    tap("StoreConfirm");
    frames(1);
    ASSERT_EQ(handler_->transactions.size(), 1u);
    const std::string paid = handler_->transactions[0];
    EXPECT_EQ(unfinished(), 1u);

    // Answered `Pending` again, the purchase survives this run too. The next run answers
    // `Complete`, and the one after that hears nothing.
    startRun("ask", PurchaseProcessingResult::Pending);
    EXPECT_EQ(handler_->heard, (Heard{"initialized", "process coins1"}));
    startRun();
    EXPECT_EQ(handler_->heard, (Heard{"initialized", "process coins1"}));
    // The new handler has seen one transaction, and its id is the one from the first run, so a
    // handler can tell a repeat from a second purchase.
    EXPECT_EQ(handler_->transactions, std::vector<std::string>{paid}) << "the same transaction";
    EXPECT_EQ(unfinished(), 0u);
    startRun();
    EXPECT_EQ(handler_->heard, Heard{"initialized"}) << "completed: never again";
}

TEST_F(HouseStoreTest, APendingPurchaseConfirmedLaterIsNotDeliveredAgain) {
    handler_->answer = PurchaseProcessingResult::Pending;
    buy("coins2");
    frames(1);
    tap("StoreConfirm");
    frames(1);
    // Confirming by transaction id takes the purchase out of the file without another
    // `ProcessPurchase`, so the restart has nothing to repeat.
    handler_->controller->ConfirmPendingPurchase(handler_->transactions.at(0));
    EXPECT_EQ(unfinished(), 0u);
    startRun();
    EXPECT_EQ(handler_->heard, Heard{"initialized"});
}

TEST_F(HouseStoreTest, AnUnreadablePurchaseFileIsKeptAsideAndSettingsAreChecked) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // ledger opens the file.
    std::ofstream(ledgerFile()) << "{ not json";
    StoreLedger ledger(ledgerFile());
    EXPECT_TRUE(ledger.unfinished().empty());
    EXPECT_FALSE(ledger.problem().empty());
    auto aside = ledgerFile();
    // `+=` adds to the file name itself, giving `store.json.damaged`; `/=` would name an entry
    // inside a folder.
    aside += ".damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));

    startRun("unavailable");
    EXPECT_EQ(handler_->heard, Heard{"init failed PurchasingUnavailable"});
    // An unknown mode, empty options and an unknown option after a valid mode are each refused.
    for (const char* bad : {"buy", "confirm,,", "ask,loud"}) {
        EXPECT_FALSE(HouseStore::setMode(bad)) << bad;
    }
    EXPECT_TRUE(HouseStore::setMode("confirm,stop-after-payment"));
}

} // namespace
