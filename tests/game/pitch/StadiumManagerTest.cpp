/*
 * Checks which stadiums can be played and what they cost, and that the generated stadium art is
 * distinct and fits around the pitch. Ownership comes from a fixed table combined with a shop
 * preference, so those tests run on temporary preferences. The art tests need no stored state.
 */
#include "game/pitch/StadiumManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/pitch/StadiumArt.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

namespace {

// Expected x and y of the settings vector, where owned is 1 or 0. z is always expected to be 0.
struct Row {
    int id;
    float owned;
    float price;
};

// Ids 0 to 9 are the real stadiums. The last three rows lie outside the table and share one
// answer, owned at 1200.
const Row kRows[] = {{0, 1, 0},     {1, 1, 0},     {2, 0, 0},    {3, 0, 500},  {4, 0, 600},
                     {5, 0, 700},   {6, 0, 800},   {7, 0, 900},  {8, 0, 1000}, {9, 0, 1100},
                     {10, 1, 1200}, {-1, 1, 1200}, {99, 1, 1200}};

} // namespace

using StadiumManagerTest = TempPrefs;

TEST_F(StadiumManagerTest, TableGivesOwnershipAndPriceAndUnknownIdsReadAsOwned) {
    for (const Row& row : kRows) {
        eng::Vec3 settings = StadiumManager::getStadiumSettings(row.id);
        EXPECT_EQ(settings.x, row.owned) << row.id;
        EXPECT_EQ(settings.y, row.price) << row.id;
        EXPECT_EQ(settings.z, 0) << row.id;
    }
}

TEST_F(StadiumManagerTest, FreeStadiumTwoIsAvailableOnlyOnceTakenInTheShop) {
    EXPECT_TRUE(StadiumManager::isStadiumAvailable(0));
    EXPECT_TRUE(StadiumManager::isStadiumAvailable(1));
    EXPECT_FALSE(StadiumManager::isStadiumAvailable(2));
    // A price of 0 does not make a stadium available; the shop entry has to be 1.
    eng::PlayerPrefs::setInt(prefkeys::shopStadium(2), 1);
    EXPECT_TRUE(StadiumManager::isStadiumAvailable(2));
    EXPECT_FALSE(StadiumManager::isStadiumAvailable(3));
    eng::PlayerPrefs::setInt(prefkeys::shopStadium(3), 2); // only 1 means bought
    EXPECT_FALSE(StadiumManager::isStadiumAvailable(3));
}

TEST(StadiumArtTest, EveryStadiumLooksDifferentAndTheModelSurroundsTheBoards) {
    PitchFrame frame{{37.4f, 21.9f}, {15.7f, 8.95f}, 18.1f, 9.8f, -11.1f};
    std::vector<eng::Image> grass;
    for (int id = 0; id < StadiumArt::stadiumCount; ++id) {
        // A small picture is enough to tell the stadiums apart and keeps the pairwise comparison
        // quick.
        grass.push_back(StadiumArt::pitchPicture(id, frame, 64, 38));
        eng::MeshData model = StadiumArt::stadiumModel(id, frame);
        auto [low, high] = eng::MeshLibrary::bounds(model);
        // reaches past the boards on every side and stays under the match's top bar (z = -1.5)
        EXPECT_LT(low.x, -frame.boardsHalfX) << id;
        EXPECT_GT(high.x, frame.boardsHalfX) << id;
        EXPECT_LT(low.y, frame.boardsBottom) << id;
        EXPECT_GT(high.y, frame.boardsTop) << id;
        EXPECT_GT(low.z, -1.5f) << id;
        for (const auto& vertex : model.vertices) {
            // Texture coordinates are limited in v only; u is left free.
            ASSERT_GE(vertex.uv.y, 0) << id;
            ASSERT_LE(vertex.uv.y, 1) << id;
        }
    }
    for (int a = 0; a < StadiumArt::stadiumCount; ++a) {
        for (int b = a + 1; b < StadiumArt::stadiumCount; ++b) {
            EXPECT_NE(grass[static_cast<size_t>(a)].rgba, grass[static_cast<size_t>(b)].rgba)
                << a << " " << b;
        }
        // Stands are compared with the next id only, and the remainder lets 9 meet 0.
        EXPECT_NE(StadiumArt::standPicture(a).rgba, StadiumArt::standPicture((a + 1) % 10).rgba) << a;
    }
    EXPECT_EQ(StadiumArt::pitchPicture(3, frame, 64, 38).rgba, grass[3].rgba); // repeatable
    // A width of zero gives an empty image.
    EXPECT_EQ(StadiumArt::pitchPicture(3, frame, 0, 38).width, 0);
}
