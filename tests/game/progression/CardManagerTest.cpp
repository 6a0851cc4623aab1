/*
 * Checks the card pack tables and the random split of a pack's tokens into power, time and aim.
 * The split is tested in two ways: by its bounds over many seeds, and by repeating its draws by
 * hand from the same seed. The random generator is shared state, so the tests that depend on its
 * draws seed it first.
 */
#include "game/progression/CardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CardManagerTest, PacksHaveTheirPricesAndTokensAndUnknownIdsTheFirstPacksSettings) {
    struct Case {
        int id;
        float price, tokens;
    };
    for (const Case& c :
         {Case{0, 50, 15}, Case{1, 150, 50}, Case{2, 500, 500}, Case{3, 50, 15}, Case{-1, 50, 15}}) {
        EXPECT_EQ(CardManager::getCardPackSettings(c.id), (eng::Vec2{c.price, c.tokens})) << c.id;
        EXPECT_EQ(CardManager::getCardPackAmount(c.id), 1);
    }
    // An unknown id gives the even split with no seed set, and it still adds up to the first
    // pack's 15 tokens.
    EXPECT_EQ(CardManager::getCardPackTokens(7), (eng::Vec3{5, 5, 5}));
    EXPECT_EQ(CardManager::getCardPackTokens(-2), (eng::Vec3{5, 5, 5}));
}

TEST(CardManagerTest, SplitAddsUpToThePackAndGivesTheRestToOneKind) {
    struct Case {
        int pack, total, most; // most: the largest first draw, a third of the total
    };
    for (const Case& c : {Case{0, 15, 5}, Case{1, 50, 16}, Case{2, 500, 166}}) {
        SCOPED_TRACE(c.pack);
        std::set<int> topUps; // which kind got the rest
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            eng::Random::seed(seed);
            const eng::Vec3 split = CardManager::getCardPackTokens(c.pack);
            const int kinds[] = {static_cast<int>(split.x), static_cast<int>(split.y),
                                 static_cast<int>(split.z)};
            EXPECT_EQ(kinds[0] + kinds[1] + kinds[2], c.total);
            int above = 0;
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(kinds[i], 1);
                // With 15 tokens the draws run from 1 to 5. Three draws of 1 leave 12 over, so one
                // kind can reach 13, which is the total less one token for each of the other two.
                EXPECT_LE(kinds[i], c.total - 2);
                if (kinds[i] > c.most) {
                    ++above;
                    topUps.insert(i);
                }
            }
            // The count may also be 0: draws of 5, 5 and 5 leave nothing over.
            EXPECT_LE(above, 1) << "only the kind that got the rest goes past a third";
        }
        EXPECT_EQ(topUps.size(), 3u) << "each kind gets the rest sometimes";
    }
}

TEST(CardManagerTest, SplitFollowsTheDrawsInOrder) {
    // the same draws, made by hand: v, then power, time and aim in 1..m
    eng::Random::seed(42);
    const float v = eng::Random::value();
    // The calls must keep this order, because each takes the next number of the seeded sequence.
    // The bound 16 is a third of 50, rounded down.
    const int p = eng::Random::range(1, 16), t = eng::Random::range(1, 16), a = eng::Random::range(1, 16);
    eng::Random::seed(42);
    const eng::Vec3 split = CardManager::generateRandomToken(50);
    const int rest = 50 - p - t - a;
    EXPECT_EQ(split, (eng::Vec3{static_cast<float>(p + (v < 0.33f ? rest : 0)),
                                static_cast<float>(t + (v >= 0.33f && v < 0.66f ? rest : 0)),
                                static_cast<float>(a + (v >= 0.66f ? rest : 0))}));
    EXPECT_TRUE(eng::Log::contains("generateRandomToken: "));
}

} // namespace
