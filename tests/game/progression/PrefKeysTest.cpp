/*
 * Pins down the names under which progress is stored, and the values the reader functions give
 * when nothing is stored. Both matter for existing saves: a key spelled differently would no
 * longer find the value written under the old one.
 */
#include "game/progression/PrefKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

namespace {

TEST(PrefKeysTest, CompositeKeysAreTextAndDecimalId) {
    struct Composite {
        std::string key, expected;
    };
    for (const Composite& c : {
             // The separators are not uniform: the shop keys put a hyphen before the id, the team
             // keys have it in the middle, and the tournament keys have none.
             Composite{prefkeys::shopTeam(45), "shopTeam-45"},
             Composite{prefkeys::shopFormation(0), "shopFormation-0"},
             Composite{prefkeys::shopStadium(9), "shopStadium-9"},
             Composite{prefkeys::teamPowerUp(5), "Team-5-PowerUp"},
             Composite{prefkeys::teamTimeUp(12), "Team-12-TimeUp"},
             Composite{prefkeys::teamAimUp(0), "Team-0-AimUp"},
             Composite{prefkeys::tournamentTeams(7), "TournamentTeams7"},
             Composite{prefkeys::matchResultsLevelA(3), "MatchResultsLevelA3"},
             Composite{prefkeys::winnersLevelA(0), "WinnersLevelA0"},
             Composite{prefkeys::matchResultsLevelB(1), "MatchResultsLevelB1"},
             Composite{prefkeys::winnersLevelB(1), "WinnersLevelB1"},
         }) {
        EXPECT_EQ(c.key, c.expected);
    }
}

using PrefKeysReaderTest = TempPrefs;

TEST_F(PrefKeysReaderTest, ReadersFallBackToTheirOwnDefaults) {
    EXPECT_EQ(prefkeys::lineUpPlayer2Flag(), 1);
    EXPECT_EQ(prefkeys::cpuOpponentFlag(), 1);
    EXPECT_EQ(prefkeys::localisationLanguage(), "EN");

    // The stored 0 differs from the default 1, so a reader that took 0 for a missing value would
    // fail here.
    eng::PlayerPrefs::setInt(prefkeys::Player2Flag, 0);
    eng::PlayerPrefs::setInt(prefkeys::OpponentFlag, 17);
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    EXPECT_EQ(prefkeys::lineUpPlayer2Flag(), 0);
    EXPECT_EQ(prefkeys::cpuOpponentFlag(), 17);
    EXPECT_EQ(prefkeys::localisationLanguage(), "SP");
}

} // namespace
