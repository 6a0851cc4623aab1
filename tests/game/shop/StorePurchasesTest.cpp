/*
 * Buys coin and card packs from HouseStore and checks the coins and tokens stored, the log lines
 * and the screen. A purchase goes from a button or a direct call to the store's dialog, and after
 * the confirmation to the grant in PlayerPrefs and the completion in the purchase file. The stores
 * are static and outlive a scene, so they are reset around each test. Calling startStore again
 * while the file and PlayerPrefs stay stands for another run of the program.
 */
#include "game/shop/StorePurchases.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/CardMoneyController.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/ServiceSettings.h"
#include "game/shop/BuyCards.h"
#include "game/shop/BuyCoins.h"
#include "game/shop/CoinMoneyController.h"
#include "services/store/HouseStore.h"
#include "services/store/StoreLedger.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using eng::PlayerPrefs;

namespace {

class StorePurchasesTest : public ScreenFixture {
  protected:
    // The base comes first, and the store is ready before a test opens a scene, since the screens
    // initialise against it.
    void SetUp() override {
        ScreenFixture::SetUp();
        startStore();
    }
    void TearDown() override {
        // The reverse order of SetUp. The resets are needed because the static stores would
        // otherwise carry their state into the next test.
        ScreenFixture::TearDown();
        HouseStore::reset();
        BuyCoins::store().reset();
        BuyCards::store().reset();
    }
    // The store as a new run of the program finds it: the same purchase file, nothing initialised.
    void startStore(const char* mode = "ask") {
        HouseStore::reset();
        BuyCoins::store().reset();
        BuyCards::store().reset();
        std::map<std::string, HouseStore::Listing> catalogue;
        // Takes the products from the game's own settings, so the ids the buttons ask for are the
        // ids the store knows.
        for (const auto& [id, listing] : ServiceSettings::storeProducts()) {
            catalogue[id] = {listing.title, listing.price};
        }
        HouseStore::configure(ledgerFile(), catalogue);
        // In "ask" mode a purchase waits for the dialog to be confirmed or cancelled;
        // "unavailable" makes the initialisation fail.
        ASSERT_TRUE(HouseStore::setMode(mode));
    }
    // The same path for the whole test, which is how unfinished purchases survive a second
    // startStore.
    std::filesystem::path ledgerFile() const { return store_.path() / "store.json"; }
    void open(const char* scene) {
        ASSERT_TRUE(eng::SceneManager::loadNow(scene));
        frames(2);
    }
    // Counts 30 frames to the second, so 2.1 s are 63 frames. The added half rounds to the nearest
    // frame, so a product a little below a whole number does not lose one.
    void seconds(double s) { frames(static_cast<int>(s * 30 + 0.5)); }
    static int money() { return PlayerPrefs::getInt(prefkeys::PlayerMoney); }
    static std::string label(const char* name) {
        return eng::GameObject::find(name)->getComponent<eng::TextMesh>()->text;
    }
    // A reload builds a new object, so the tests compare this pointer before and after to tell
    // whether one took place.
    static eng::GameObject* screenObject() { return eng::GameObject::find("CoinMoneyController"); }

    TempFolder store_;
};

TEST_F(StorePurchasesTest, AConfirmedCoinPackStoresTheCoinsCountsTheBalanceUpAndReloads) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    open("BuyCoinPack-c#");
    EXPECT_EQ(label("PlayerMoney"), "100");
    EXPECT_TRUE(eng::Log::contains("OnInitialized: PASS"));
    // Too early on purpose: this tap must open no dialog.
    tap("coinPack_2");
    frames(2);
    EXPECT_EQ(eng::GameObject::find("StoreDialog"), nullptr) << "taps wait 2 s after the start";
    seconds(2);
    EXPECT_TRUE(eng::Log::contains("Tap Enabled!"));
    tap("coinPack_2");
    frames(2);
    ASSERT_NE(eng::GameObject::find("StoreDialog"), nullptr);
    EXPECT_TRUE(eng::Log::contains("Purchasing product asychronously: 'coins2'"));
    // Kept from before the confirmation, to be compared once the count has ended.
    auto* before = screenObject();
    tapAimed("StoreConfirm");
    frames(2);
    // The whole pack is stored within two frames, 100 + 500, while the label has yet to count up.
    EXPECT_EQ(money(), 600);
    for (const char* line :
         {"Coins pack 2 buyed", "Previous Money: 100", "New Money after purchasing a coin pack: 600"}) {
        EXPECT_TRUE(eng::Log::contains(line)) << line;
    }
    seconds(1);
    // Halfway through, the label must lie strictly between the old and the new balance; either end
    // would mean that it does not count.
    const int shown = std::stoi(label("PlayerMoney"));
    EXPECT_TRUE(shown > 100 && shown < 600) << shown;
    seconds(1.1);
    EXPECT_EQ(label("PlayerMoney"), "600");
    EXPECT_EQ(screenObject(), before) << "the count ends before the reload";
    seconds(0.4);
    EXPECT_NE(screenObject(), before) << "reloaded after the count";
    EXPECT_EQ(label("PlayerMoney"), "600");
    // Read anew from the file: a purchase still listed there would be delivered again at the next
    // start.
    EXPECT_EQ(StoreLedger(ledgerFile()).unfinished().size(), 0u);
}

TEST_F(StorePurchasesTest, TheFirstPackKeepsTheScreenTheOthersReloadItAfterThreeAndAHalfSeconds) {
    const struct {
        const char* button;
        bool reloads;
    } packs[] = {{"coinPack_1", false}, {"coinPack_2", true}, {"coinPack_3", true}};
    for (const auto& p : packs) {
        SCOPED_TRACE(p.button);
        open("BuyCoinPack-c#");
        // Just past the 2 s in which taps are ignored.
        seconds(2.1);
        auto* before = screenObject();
        tap(p.button);
        frames(2);
        tapAimed("StoreCancel");
        // The two checks enclose the 3.5 s: with the two frames after the tap, the first comes at
        // about 3.4 s and the second at about 3.8 s.
        seconds(3.3);
        EXPECT_EQ(screenObject(), before);
        seconds(0.4);
        EXPECT_EQ(screenObject() != before, p.reloads);
    }
    EXPECT_EQ(money(), 0);
    // The text stops after 'coins, so it matches the failure of each of the three packs whatever
    // its number.
    EXPECT_EQ(eng::Log::count("OnPurchaseFailed: FAIL. Product: 'coins"), 3u);
}

TEST_F(StorePurchasesTest, APurchaseDeliveredAgainIsGrantedOnlyIfItWasNotBefore) {
    // paid in a run that stopped before the game answered: once with its grant stored, once without
    std::ofstream(ledgerFile()) << R"({"nextTransaction": 3, "unfinished": [
        {"transactionID": "house-1", "productId": "coins3"}, {"transactionID": "house-2", "productId": "coins1"}]})";
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 2050);
    // Marks house-1 as granted already. Only house-2 is owed then, and its coins1 adds 200: 2050
    // becomes 2250.
    PlayerPrefs::setInt(StorePurchases::grantKey("house-1"), 1);
    open("BuyCoinPack-c#");
    EXPECT_EQ(money(), 2250) << "only coins1 was still owed";
    EXPECT_TRUE(eng::Log::contains("ProcessPurchase: 'house-1' was granted before; completing it"));
    EXPECT_EQ(StoreLedger(ledgerFile()).unfinished().size(), 0u);
    // Another start with the same file, which now lists nothing unfinished, so the balance must
    // not grow again.
    startStore();
    open("BuyCoinPack-c#");
    EXPECT_EQ(money(), 2250);
}

TEST_F(StorePurchasesTest, AStoreCardPackAddsThePacksTokensAndTheCardScreenCountsThemUp) {
    open("ShopCard");
    ASSERT_NE(BuyCards::Instance, nullptr);
    BuyCards::Instance->BuyCards3();
    frames(2);
    tapAimed("StoreConfirm");
    frames(2);
    // Only the sum over the three kinds is checked, so the test does not depend on how the 500
    // tokens are divided.
    const int tokens = PlayerPrefs::getInt(prefkeys::PlayerPowerToken) +
                       PlayerPrefs::getInt(prefkeys::PlayerTimeToken) +
                       PlayerPrefs::getInt(prefkeys::PlayerAimToken);
    EXPECT_EQ(tokens, 500);
    EXPECT_TRUE(eng::Log::contains("cards pack 3 buyed"));
    EXPECT_EQ(BuyCards::Instance->newPowerTokens + BuyCards::Instance->newTimeTokens +
                  BuyCards::Instance->newAimTokens,
              500);
    EXPECT_EQ(CardMoneyController::npt, PlayerPrefs::getInt(prefkeys::PlayerPowerToken));
    // Short enough to look while the count is still running.
    seconds(0.5);
    EXPECT_TRUE(CardMoneyController::runMoneyAnim) << "the token labels are counting";
}

TEST_F(StorePurchasesTest, RefusedStartsAndUnknownProductsChangeNothing) {
    // Replaces the store that SetUp started, before a screen has used it.
    startStore("unavailable");
    open("BuyCoinPack-c#");
    EXPECT_TRUE(eng::Log::contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    BuyCoins::Instance->BuyCoins1();
    EXPECT_TRUE(eng::Log::contains("BuyProductID FAIL. Not initialized."));
    BuyCoins::Instance->RestorePurchases();
    EXPECT_TRUE(eng::Log::contains("RestorePurchases FAIL. Not initialized."));

    startStore();
    open("BuyCoinPack-c#");
    // The store is initialised this time, so the refusal comes from the platform; the expected
    // text names the Linux player.
    BuyCoins::Instance->RestorePurchases();
    EXPECT_TRUE(
        eng::Log::contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
    const Product gems{{"gems", "gems", ProductType::Consumable}, true, "Gems", "$1"};
    // Pending and not Complete: a paid product that the game cannot grant must not be closed as
    // delivered.
    EXPECT_EQ(BuyCoins::store().ProcessPurchase({gems, "house-9"}), PurchaseProcessingResult::Pending);
    EXPECT_TRUE(eng::Log::contains("ProcessPurchase: FAIL. Unrecognized product: 'gems'"));
    EXPECT_EQ(money(), 0);
}

} // namespace
