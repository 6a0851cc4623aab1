/*
 * Checks paying from and granting to a stored balance. Both write to the store at once and report
 * the balance before and after, but a payment may be refused, and then it returns an empty result
 * and leaves the store as it was.
 */
#include "game/progression/Wallet.h"

#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <limits>

using eng::PlayerPrefs;

class WalletTest : public TempPrefs {};

TEST_F(WalletTest, PaysOnlyWhatTheBalanceCoversAndStoresAtOnce) {
    struct Case {
        int balance, price;
        bool paid;
        int after;
    };
    // A price equal to the balance is paid, and so is a price of 0 with no coins. A negative price
    // is refused, since paying it would raise the balance.
    const Case cases[] = {
        {249, 250, false, 249}, {249, 200, true, 49}, {0, 0, true, 0}, {50, 50, true, 0}, {10, -5, false, 10},
    };
    for (const Case& c : cases) {
        PlayerPrefs::setInt(prefkeys::PlayerMoney, c.balance);
        const auto change = Wallet::pay(prefkeys::PlayerMoney, c.price);
        EXPECT_EQ(change.has_value(), c.paid) << c.balance << " - " << c.price;
        EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), c.after);
        if (change) {
            EXPECT_EQ(change->before, c.balance);
            EXPECT_EQ(change->after, c.after);
        }
    }
    EXPECT_FALSE(Wallet::pay(prefkeys::PlayerAimToken, 1)) << "a missing balance is 0";
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::PlayerAimToken)) << "a refusal writes nothing";
}

TEST_F(WalletTest, GrantsStopAtTheLargestBalance) {
    constexpr int top = std::numeric_limits<int>::max();
    PlayerPrefs::setInt(prefkeys::PlayerPowerToken, 10);
    EXPECT_EQ(Wallet::grant(prefkeys::PlayerPowerToken, 6).after, 16);
    PlayerPrefs::setInt(prefkeys::PlayerMoney, top - 3);
    // Three below the top, a grant of 5000 is cut to 3.
    EXPECT_EQ(Wallet::grant(prefkeys::PlayerMoney, 5000).after, top);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), top);
    EXPECT_EQ(Wallet::grant(prefkeys::PlayerMoney, -1).after, top) << "a negative grant changes nothing";
    // The plain addition stops at the lowest int, unlike StoredCounter's, which stops at 0.
    EXPECT_EQ(Wallet::saturatingAdd(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
}
