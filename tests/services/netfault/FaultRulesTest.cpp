/*
 * Checks FaultRules on its own, with no sockets and no waiting, because the tests pass the time in
 * as a number of seconds. A call to schedule returns the times at which a packet is to be
 * delivered: none when it is lost, two when it is duplicated. The rate test sums these up over
 * many packets through run, while the other two look at single answers.
 */
#include "services/netfault/FaultRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Tally {
    int lost = 0;
    int duplicated = 0;
    // The extremes start far outside real delays, so the first delivered packet replaces both; if
    // every packet is lost they stay as they are.
    double earliest = 1e9;
    double latest = -1e9;
};

Tally run(const FaultProxy::Faults& faults, int packets) {
    // The fixed seed makes the measured shares the same on every run.
    FaultRules rules(faults, 7);
    Tally tally;
    for (int i = 0; i < packets; ++i) {
        auto times = rules.schedule(100);
        tally.lost += times.empty();
        tally.duplicated += times.size() == 2;
        for (double at : times) {
            tally.earliest = std::min(tally.earliest, at - 100);
            tally.latest = std::max(tally.latest, at - 100);
        }
    }
    return tally;
}

} // namespace

TEST(FaultRulesTest, RatesAndDelaysHoldOverManyPackets) {
    // With 20000 packets a true share of 0.1 has a standard deviation of about 0.002, so the
    // tolerance of 0.01 leaves wide room for chance.
    constexpr int kPackets = 20000;
    struct Case {
        const char* what;
        FaultProxy::Faults faults;
        double lostShare, duplicatedShare, earliestMs, latestMs;
    };
    const std::vector<Case> cases{
        {"a clean link", {}, 0, 0, 0, 0},
        {"5 % loss", {0.05}, 0.05, 0, 0, 0},
        {"everything lost", {1}, 1, 0, 0, 0},
        {"150 ms with 50 ms of jitter", {0, 150, 50}, 0, 0, 100, 200},
        {"duplicates", {0, 0, 0, 0, 0.1}, 0, 0.1, 0, 0},
        {"reordering holds packets back",
         {0, 10, 0, 1},
         0,
         0,
         10 + FaultRules::kReorderHoldMs,
         10 + FaultRules::kReorderHoldMs},
    };
    for (const auto& c : cases) {
        Tally tally = run(c.faults, kPackets);
        EXPECT_NEAR(tally.lost / double(kPackets), c.lostShare, 0.01) << c.what;
        EXPECT_NEAR(tally.duplicated / double(kPackets), c.duplicatedShare, 0.01) << c.what;
        // With everything lost there is no delay to check, as earliest would still be 1e9.
        if (c.lostShare < 1) {
            // Delays are tallied in seconds and the cases are in milliseconds; the 1e-6 absorbs
            // rounding from subtracting 100. For 150 ms with 50 ms of jitter the bounds are 100
            // and 200.
            EXPECT_GE(tally.earliest * 1000, c.earliestMs - 1e-6) << c.what;
            EXPECT_LE(tally.latest * 1000, c.latestMs + 1e-6) << c.what;
            // Jitter spreads the packets over the whole range.
            EXPECT_NEAR(tally.earliest * 1000, c.earliestMs, 1) << c.what;
            EXPECT_NEAR(tally.latest * 1000, c.latestMs, 1) << c.what;
        }
    }
}

TEST(FaultRulesTest, ACutDropsEverythingUntilItEnds) {
    FaultRules rules({}, 1);
    rules.cutUntil(10);
    EXPECT_TRUE(rules.schedule(9.99).empty());
    EXPECT_TRUE(rules.isCut(5));
    // The end of the cut is exclusive: 9.99 is still dropped, 10 goes through.
    EXPECT_EQ(rules.schedule(10).size(), 1u);
}

TEST(FaultRulesTest, TheSameSeedRepeatsARun) {
    FaultProxy::Faults faults{0.3, 50, 40, 0.1, 0.1};
    FaultRules a(faults, 42);
    FaultRules b(faults, 42);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.schedule(i), b.schedule(i));
    }
}
