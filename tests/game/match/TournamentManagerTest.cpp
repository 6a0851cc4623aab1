/*
 * Takes a tournament from a new bracket through three rounds to the payout, on the "Tournament-c#"
 * scene and on TournamentManager's static methods. Progress lives in PlayerPrefs: team slots,
 * results, winners and the stage reached. A test records the player's match first and then opens
 * the bracket, since the opening settles that round and fills in the other matches. Leaving
 * through the Exit or Finish button erases the progress, whereas Escape keeps it.
 */
#include "game/match/TournamentManager.h"
#include "engine/core/Random.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/CareerFixture.h"

#include <algorithm>
#include <set>

using eng::PlayerPrefs;
using T = TournamentManager;

class TournamentManagerTest : public CareerFixture {
  protected:
    // The assertion returns from this helper only, so the calling test goes on after a failed
    // load.
    void openBracket() {
        ASSERT_TRUE(eng::SceneManager::loadNow("Tournament-c#"));
        frames(2);
    }

    // What the match scene leaves after the player's match of the current stage.
    static void playerMatch(bool won) { T::recordPlayerMatch(won); }

    static int stored(const std::string& name) { return PlayerPrefs::getInt(name); }

    // A set hides the shuffled order but not a repeated team: seven slots must give seven
    // different numbers to equal the expected set.
    static std::set<int> slotsFrom(int first) {
        std::set<int> teams;
        for (int slot = first; slot < 8; ++slot) {
            teams.insert(stored(prefkeys::tournamentTeams(slot)));
        }
        return teams;
    }
};

TEST_F(TournamentManagerTest, NewBracketPutsThePlayerFirstAndShufflesTheOtherSevenIntoNewPlaces) {
    struct Case {
        int player;
        // The first seven team numbers without the player's own: for player 3 they run to 7, for
        // player 12, who is outside that range, only to 6.
        std::set<int> others;
    };
    for (const Case& c :
         {Case{3, {0, 1, 2, 4, 5, 6, 7}}, Case{12, {0, 1, 2, 3, 4, 5, 6}}, Case{0, {1, 2, 3, 4, 5, 6, 7}}}) {
        SCOPED_TRACE(c.player);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            eng::Random::seed(seed);
            PlayerPrefs::setInt(prefkeys::PlayerFlag, c.player);
            const std::array<int, 8> slots = T::setUpLevelA();
            EXPECT_EQ(slots[0], c.player);
            EXPECT_EQ(stored(prefkeys::tournamentTeams(0)), c.player);
            EXPECT_EQ(slotsFrom(1), c.others);
        }
    }
    // Every swap partner comes from before the item, so no team keeps its place in the list.
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        eng::Random::seed(seed);
        std::vector<int> items{0, 1, 2, 3, 4, 5, 6};
        T::shuffle(items);
        for (int i = 0; i < 7; ++i) {
            // Each item starts out equal to its index, so a match here means it ended where it
            // began.
            EXPECT_NE(items[static_cast<size_t>(i)], i) << "seed " << seed;
        }
    }
}

TEST_F(TournamentManagerTest, RoundIsSettledOnceFromThePlayersResultAndCoinTosses) {
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 5);
    openBracket();
    EXPECT_EQ(textOf("BtnStart-Label"), "Start");
    std::set<std::vector<int>> tosses;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        eng::Random::seed(seed);
        for (int k = 0; k < 4; ++k) {
            // A stored winner keeps the round as it is. Removing the four lets each seed toss
            // again.
            PlayerPrefs::deleteKey(prefkeys::winnersLevelA(k));
        }
        PlayerPrefs::setInt(prefkeys::TorunamentLevel, 1);
        PlayerPrefs::setInt(prefkeys::TorunamentMatchResult, 1);
        const std::array<int, 4> winners = T::settleLevelA();
        EXPECT_EQ(stored(prefkeys::matchResultsLevelA(0)), 1);
        EXPECT_EQ(winners[0], 5) << "the player won quarter-final 0";
        std::vector<int> results;
        for (int k = 0; k < 4; ++k) {
            const int result = stored(prefkeys::matchResultsLevelA(k));
            results.push_back(result);
            // Match k is between slots 2k and 2k + 1, and result 1 means the first of them won:
            // for k = 3, result 0 sends on slot 7.
            EXPECT_EQ(winners[static_cast<size_t>(k)],
                      stored(prefkeys::tournamentTeams(result == 1 ? 2 * k : 2 * k + 1)));
            EXPECT_EQ(stored(prefkeys::winnersLevelA(k)), winners[static_cast<size_t>(k)]);
        }
        tosses.insert(results);
    }
    // The first result is fixed at 1 by the player's win, so the other three matches must supply
    // the variety: more than 3 patterns from 12 seeds.
    EXPECT_GT(tosses.size(), 3u) << "the other matches are tossed";

    // later visits show the stored round, whatever the random source does
    const std::array<int, 4> stored = T::settleLevelA();
    // From here on stored is the array above and hides the helper of that name.
    eng::Random::seed(999);
    EXPECT_EQ(T::settleLevelA(), stored);
    openBracket();
    EXPECT_EQ(T::settleLevelA(), stored);
    EXPECT_EQ(textOf("BtnStart-Label"), "Continue");
    EXPECT_TRUE(eng::GameObject::find("BtnExit"));
}

TEST_F(TournamentManagerTest, StartPlaysTheNextMatchAndALossLeadsOut) {
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 2);
    PlayerPrefs::setInt(prefkeys::OpponentFormation, 4);
    openBracket();
    const int firstOpponent = stored(prefkeys::tournamentTeams(1));
    ASSERT_TRUE(tap("BtnStart"));
    seconds(0.6);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
    EXPECT_EQ(stored(prefkeys::PlayerFlag), 2);
    EXPECT_EQ(stored(prefkeys::OpponentFlag), firstOpponent);
    EXPECT_EQ(stored(prefkeys::GameMode), 0);

    playerMatch(true);
    openBracket();
    ASSERT_TRUE(tap("BtnStart"));
    seconds(0.6);
    // The semi-final pairs the winners of quarter-finals 0 and 1; after the win above the first of
    // them is the player.
    EXPECT_EQ(stored(prefkeys::PlayerFlag), stored(prefkeys::winnersLevelA(0)));
    EXPECT_EQ(stored(prefkeys::OpponentFlag), stored(prefkeys::winnersLevelA(1)));

    playerMatch(false);
    openBracket();
    EXPECT_EQ(textOf("BtnStart-Label"), "Exit");
    EXPECT_EQ(eng::GameObject::find("BtnExit"), nullptr) << "the start button is the way out";
    ASSERT_TRUE(tap("BtnStart"));
    seconds(0.6);
    EXPECT_TRUE(wentTo("Menu-c#"));
    // With the stage, winners and teams gone, the next visit starts a new bracket.
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::TorunamentLevel));
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::winnersLevelA(0)));
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::tournamentTeams(0)));
}

TEST_F(TournamentManagerTest, TheCupPaysOnceAndALostFinalPaysTheRunnerUpOnEveryVisit) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 10);
    openBracket();
    for (bool won : {true, true, true}) {
        playerMatch(won);
        openBracket();
    }
    EXPECT_EQ(textOf("BtnStart-Label"), "Finish");
    // The cup's 5000 is paid on leaving and not on opening the bracket: 10 stays 10 until the tap
    // makes it 5010.
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 10);
    ASSERT_TRUE(tap("BtnStart"));
    seconds(0.6);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 5010);
    EXPECT_EQ(stored(prefkeys::PlayerTournamentCup), 1);
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::TorunamentLevel));

    openBracket();
    for (bool won : {true, true, false}) {
        playerMatch(won);
        openBracket();
    }
    // The runner-up's 100 comes at the opening instead: 5010 becomes 5110 here and 5210 at the
    // next one.
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 5110);
    EXPECT_EQ(textOf("BtnStart-Label"), "Exit");
    openBracket();
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 5210) << "every visit at this stage pays again";
    ASSERT_TRUE(tap("BtnStart"));
    seconds(0.6);
    EXPECT_EQ(stored(prefkeys::PlayerTournamentCup), 1);
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::TorunamentLevel));
}

TEST_F(TournamentManagerTest, KeysRecordResultsUpToTheFinalAndEscapeKeepsTheTournament) {
    openBracket();
    key(eng::Key::W);
    frames(1);
    EXPECT_EQ(stored(prefkeys::TorunamentLevel), 1);
    key(eng::Key::L);
    frames(1);
    EXPECT_EQ(stored(prefkeys::TorunamentLevel), 2);
    EXPECT_EQ(stored(prefkeys::TorunamentMatchResult), 0);
    // A key press moves the stage on even after a recorded loss.
    key(eng::Key::W);
    frames(1);
    EXPECT_EQ(stored(prefkeys::TorunamentLevel), 3);
    key(eng::Key::W);
    frames(1);
    EXPECT_EQ(stored(prefkeys::TorunamentLevel), 3) << "not past the final";
    key(eng::Key::P);
    EXPECT_TRUE(eng::Log::contains("Team 0 Flag Index = 0"));
    EXPECT_TRUE(eng::Log::contains("Winners B 1 Flag Index = "));
    key(eng::Key::Escape);
    frames(1);
    EXPECT_TRUE(wentTo("Menu-c#"));
    EXPECT_EQ(stored(prefkeys::TorunamentLevel), 3);
}
