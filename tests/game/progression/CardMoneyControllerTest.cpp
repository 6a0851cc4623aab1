/*
 * Plays the card shop through its scene: coins are put in the store, the scene is loaded, packs
 * are tapped, and both the stored values and the shown texts are compared as time passes. The
 * purchase is stored at the tap, while the envelope and the counting balances follow later, so the
 * checks depend on the waits between them.
 */
#include "game/progression/CardMoneyController.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/CareerFixture.h"

using eng::PlayerPrefs;

class CardMoneyControllerTest : public CareerFixture {
  protected:
    void open(int coins) {
        // The coins must be stored before the load, so that the screen starts with them.
        PlayerPrefs::setInt(prefkeys::PlayerMoney, coins);
        ASSERT_TRUE(eng::SceneManager::loadNow("ShopCard"));
        frames(1);
    }

    static int stored(const char* key) { return PlayerPrefs::getInt(key); }
    static int tokens() {
        return stored(prefkeys::PlayerPowerToken) + stored(prefkeys::PlayerTimeToken) +
               stored(prefkeys::PlayerAimToken);
    }
    static bool envelopeShown() {
        auto* panel = eng::GameObject::find("CardEnvelopPanel");
        return panel != nullptr;
    }
};

TEST_F(CardMoneyControllerTest, PacksAreRefusedWhenCoinsAreShortAndBoughtPacksAreStoredAtTheTap) {
    // One coin short of the second pack's 150, yet enough for the first at 50, which leaves 99.
    open(149);
    EXPECT_EQ(textOf("cardPack_2-Price"), "150");
    EXPECT_EQ(textOf("PackAmount-1"), "(x1)");
    ASSERT_TRUE(tap("cardPack_1"));
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 149) << "taps wait a second after the screen opens";
    seconds(1);
    EXPECT_TRUE(eng::Log::contains("Tap Enabled!"));

    ASSERT_TRUE(tap("cardPack_2"));
    seconds(2.5);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 149);
    EXPECT_EQ(tokens(), 0) << "a refusal stores nothing";

    ASSERT_TRUE(tap("cardPack_1"));
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 99) << "coins stored before the count";
    EXPECT_EQ(tokens(), 15) << "and the pack's tokens before its opening";
    EXPECT_FALSE(envelopeShown());
    seconds(3);
    ASSERT_TRUE(envelopeShown());
    const int power = stored(prefkeys::PlayerPowerToken);
    EXPECT_EQ(textOf("CardEnvelop-Power"), eng::cat("+", power));
    EXPECT_EQ(textOf("PlayerMoney"), "99");
    EXPECT_EQ(textOf("TokenBalance-Power"), "0") << "the balances count up after the envelope";

    seconds(1.5); // the gate reopens two seconds after the tap
    ASSERT_TRUE(tap("DoneButton"));
    seconds(0.6);
    EXPECT_FALSE(envelopeShown());
    seconds(1.2);
    EXPECT_EQ(textOf("TokenBalance-Power"), eng::cat(power));
    seconds(1.2); // the screen reloads with the new balances
    EXPECT_EQ(textOf("TokenBalance-Power"), eng::cat(power));
    // Still 15 after the reload, so showing the purchase did not grant it a second time.
    EXPECT_EQ(tokens(), 15);
}

TEST_F(CardMoneyControllerTest, LeavingDuringTheOpeningKeepsWhatWasBought) {
    PlayerPrefs::setInt(prefkeys::PlayerAimToken, 3);
    open(500);
    seconds(1.1);
    ASSERT_TRUE(tap("cardPack_3"));
    frames(2);
    // Two frames after the tap the envelope is not due yet, so the totals below can come only from
    // what the tap stored.
    ASSERT_TRUE(eng::SceneManager::loadNow("ShopCard")); // the program goes away mid-show
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 0);
    EXPECT_EQ(tokens(), 503);
    // Any split holds at least one token of each kind, so the 3 aim tokens from before become 4 or
    // more.
    EXPECT_GE(stored(prefkeys::PlayerAimToken), 4);
}
