/*
 * Checks the counter arithmetic on its own, then the functions that read, add to and spend a
 * stored counter. The rule throughout is that a counter stays between 0 and the largest int,
 * whatever the store or the caller supplies.
 */
#include "game/progression/StoredCounter.h"

#include "engine/core/Log.h"
#include "tests/support/TempPrefs.h"

#include <limits>

using eng::PlayerPrefs;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr long long kHuge = std::numeric_limits<long long>::max();

using StoredCounterTest = TempPrefs;

TEST_F(StoredCounterTest, SumsStayInsideZeroToTheTopOfTheRange) {
    struct Case {
        int value;
        long long amount;
        int expected;
    };
    // The largest int plus kHuge does not fit even in a long long, so the limits must hold without
    // forming that sum. A negative value counts as 0 before the addition: -40 and 10 give 10, not
    // -30.
    for (const Case& c : {Case{10, 5, 15}, Case{kMax - 1, 1, kMax}, Case{kMax, 15, kMax},
                          Case{kMax, kHuge, kMax}, Case{5, -3, 2}, Case{5, -30, 0}, Case{0, -kHuge, 0},
                          Case{-40, 10, 10}, Case{std::numeric_limits<int>::min(), -kHuge, 0}}) {
        EXPECT_EQ(StoredCounter::saturatingAdd(c.value, c.amount), c.expected)
            << c.value << " + " << c.amount;
    }
}

TEST_F(StoredCounterTest, AddAndSpendStoreTheResultAndRefuseWhatTheBalanceCannotCover) {
    EXPECT_EQ(StoredCounter::add("PlayerPowerToken", 3), 3);
    EXPECT_TRUE(StoredCounter::spend("PlayerPowerToken", 3));
    EXPECT_FALSE(StoredCounter::spend("PlayerPowerToken", 1));
    EXPECT_FALSE(StoredCounter::spend("PlayerPowerToken", -5)) << "a negative price is no way to earn";
    EXPECT_EQ(PlayerPrefs::getInt("PlayerPowerToken"), 0);

    PlayerPrefs::setInt("PlayerMoney", -70);
    // Cleared so that the warning found below comes from this read.
    eng::Log::clear();
    EXPECT_EQ(StoredCounter::read("PlayerMoney"), 0);
    EXPECT_TRUE(eng::Log::contains("\"PlayerMoney\" holds -70, below 0; counted as 0"));
    // The stored -70 counts as 0 here too; added as it stands, it would leave the result 70 below
    // the top.
    EXPECT_EQ(StoredCounter::add("PlayerMoney", kMax), kMax);
    EXPECT_EQ(PlayerPrefs::getInt("PlayerMoney"), kMax);
}

} // namespace
