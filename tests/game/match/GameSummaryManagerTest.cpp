/*
 * Ends matches by hand and checks what the summary panel then shows and what has been paid into
 * the stored preferences. A test writes the preferences, loads a match, sets the score in the
 * static fields of GlobalGameManager and calls manageGameFinishState(); after that only passing
 * time moves the panel through its bar, coin and pack animations. Rewards are stored when the
 * match ends, so several checks compare an early stored value with a text that reaches it later.
 * Waiting times are counted from finish(), which has already run two frames of the panel.
 */
#include "engine/core/ServiceQueue.h"
#include "game/match/SummaryProgress.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/UnitBuilder.h"
#include "game/shell/BackendManager.h"
#include "tests/support/CareerFixture.h"

#include <cmath>
#include <sstream>

using eng::PlayerPrefs;
using G = GlobalGameManager;

class GameSummaryManagerTest : public CareerFixture {
  protected:
    // A match against the computer that ends `mine` to `theirs` now.
    GlobalGameManager& finish(int mine, int theirs) {
        auto& controller = load();
        quietComputer();
        frames(1);
        // The score goes in after load(), so that starting the match cannot overwrite it, and
        // before the finish call, which reads it to decide the result.
        G::playerGoals = mine;
        G::opponentGoals = theirs;
        G::gameIsFinished = true;
        controller.manageGameFinishState();
        frames(2); // the panel starts, then fills in after its first wait
        return controller;
    }

    // The bar is filled by scaling it along x, so the local scale is the filled share: 0 is empty
    // and 1 is full.
    static float barScale() { return eng::GameObject::find("SummaryXpBar")->transform().localScale().x; }

    // The split of the pack drawn for the reward, from its log line.
    static eng::Vec3 drawnPack() {
        // Returns the first draw in the log. The split is random, so tests read it here and work
        // out the expected token counts from it.
        for (const std::string& line : eng::Log::lines()) {
            const auto at = line.find("generateRandomToken: ");
            if (at != std::string::npos) {
                // 21 is the length of the searched text including its trailing space. A line
                // ending in "20,15,15" gives 20, 15 and 15, with each comma read into a character
                // and dropped.
                std::istringstream in(line.substr(at + 21));
                float p = 0, t = 0, a = 0;
                char comma = 0;
                in >> p >> comma >> t >> comma >> a;
                return {p, t, a};
            }
        }
        // With no draw in the log a default Vec3 comes back, and the callers' checks on the sum of
        // the split then fail.
        return {};
    }
};

TEST_F(GameSummaryManagerTest, WinAtTheFirstLevelFillsTheBarFromEmptyAndCountsTheCoins) {
    struct Case {
        bool tournament;
        const char* xp;
        const char* coins;
    };
    // The awards and the fills belong together: 350 must fill 0.35 of the bar and 500 must fill
    // 0.5, so the first level is 1000 wide.
    for (const Case& c : {Case{false, "(+350)", "+15"}, Case{true, "(+500)", "+40"}}) {
        SCOPED_TRACE(c.tournament);
        // Without this the win stored by the first pass would carry over, and the tournament pass
        // would no longer start from an empty bar.
        PlayerPrefs::deleteAll();
        PlayerPrefs::setInt(prefkeys::IsTournament, c.tournament ? 1 : 0);
        finish(2, 1);
        ASSERT_EQ(G::matchResult, 1);
        EXPECT_EQ(textOf("SummaryP1Goals"), "2");
        EXPECT_EQ(textOf("SummaryP2Goals"), "1");
        EXPECT_EQ(textOf("SummaryXpAwarded"), c.xp);
        EXPECT_FLOAT_EQ(barScale(), 0) << "at the first level the bar starts empty";
        seconds(1.8); // 0.75 s, then half of the 2 s fill
        // A little more than half of the fill has passed. At an even pace the bar stands near 0.2
        // for 350 and below 0.3 for 500, so one pair of limits serves both awards.
        EXPECT_GT(barScale(), 0.05f);
        EXPECT_LT(barScale(), 0.3f);
        seconds(4.5);
        const float expected = c.tournament ? 0.5f : 0.35f; // a tournament win is worth 500
        EXPECT_NEAR(barScale(), expected, 1e-4);
        EXPECT_EQ(textOf("SummaryCoinPrize"), c.coins);
        EXPECT_FALSE(eng::GameObject::find("SummaryCardReward")) << "no packs outside leagues and online";
    }
}

TEST_F(GameSummaryManagerTest, WonCoinsFlyToTheMeterWhichCountsUpToTheStoredBalance) {
    // A tournament win pays 40, so the stored balance goes from 100 to 140 at once. The meter
    // shows 140, drops back to 100 when the coins set off and climbs to 140 again as the animation
    // runs.
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    finish(2, 1);
    ASSERT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 140) << "paid at the end of the match";
    EXPECT_EQ(textOf("CoinMeter-Balance"), "140");
    EXPECT_FALSE(eng::GameObject::find("FlyingCoin"));
    // 0.75 s of waiting and 2 s of filling make 2.75 s, so at 2.9 s the coins have only just left.
    seconds(2.9); // the bar has filled: the coins leave the prize
    EXPECT_EQ(textOf("CoinMeter-Balance"), "100") << "the balance before the prize";
    ASSERT_TRUE(eng::GameObject::find("FlyingCoin"));
    const eng::Vec3 meter = eng::GameObject::find("CoinMeter")->transform().position();
    // Measures in the x-y plane only, since a difference in depth is not visible on the screen.
    // The coin is looked up on each call and must exist, which the assertion above ensures.
    const auto distance = [&meter] {
        const eng::Vec3 d = eng::GameObject::find("FlyingCoin")->transform().position() - meter;
        return std::sqrt(d.x * d.x + d.y * d.y);
    };
    const float start = distance();
    seconds(0.3);
    EXPECT_LT(distance(), start * 0.5f) << "the first coin closes on the meter";
    seconds(5);
    EXPECT_FALSE(eng::GameObject::find("FlyingCoin")) << "each coin goes 2 s after it set off";
    EXPECT_EQ(textOf("CoinMeter-Balance"), "140");

    // The second match is played on the same store: this loss is offline, so the balance must stay
    // at the 140 left by the win.
    PlayerPrefs::setInt(prefkeys::IsTournament, 0);
    finish(0, 1);
    seconds(4);
    EXPECT_EQ(textOf("CoinMeter-Balance"), "140") << "a loss shows the balance as it stands";
    EXPECT_FALSE(eng::GameObject::find("FlyingCoin"));
}

TEST_F(GameSummaryManagerTest, TheExperienceBarStartsWithinItsFrameWhateverTheAward) {
    struct Case {
        int storedWins, awarded;
    };
    // at the first level (start 0) and beyond it; an online loss takes 100 away
    for (const Case& c : {Case{0, -100}, Case{0, 350}, Case{6, -100}, Case{6, 350}}) {
        SCOPED_TRACE(testing::Message() << c.storedWins << " wins, " << c.awarded);
        PlayerPrefs::setInt(prefkeys::PlayerNormalWins, c.storedWins);
        // Calculated straight from the stored wins, with no match loaded. The start becomes a
        // scale of the bar, so a value outside 0 to 1 would draw it inverted or past its frame.
        const SummaryProgress::Fill fill = SummaryProgress::fractions(c.awarded);
        EXPECT_GE(fill.start, 0);
        EXPECT_LE(fill.start, 1);
    }
}

TEST_F(GameSummaryManagerTest, AfterAnOnlineLossTheBarShowsTheExperienceLeft) {
    for (int storedWins : {0, 6}) { // at the first level, whose start is 0, and beyond it
        SCOPED_TRACE(testing::Message() << storedWins << " wins");
        PlayerPrefs::setInt(prefkeys::PlayerNormalWins, storedWins);
        PlayerPrefs::setInt(prefkeys::IsOnline, 1);
        auto& realtime = meetOnline(true);
        auto& controller = load();
        frames(1);
        // The device leaves the room before the result is worked out. Draining the queue delivers
        // the waiting service callbacks, so the finish call sees the connection as already closed.
        realtime.disconnect();
        eng::ServiceQueue::drain();
        G::playerGoals = 0;
        G::opponentGoals = 1;
        G::gameIsFinished = true;
        controller.manageGameFinishState();
        seconds(3);
        ASSERT_EQ(textOf("SummaryXpAwarded"), "(-100)");
        // The loss is shown as -100, but the bar must come to rest where the stored experience
        // puts it, calculated again here with no award.
        EXPECT_NEAR(barScale(), SummaryProgress::fractions(0).now, 1e-4);
    }
}

TEST_F(GameSummaryManagerTest, LeagueWinPaysItsPacksBeforeTheyAreShown) {
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    PlayerPrefs::setInt(prefkeys::LeagueRuleID, 6); // two packs of type 1, prize 800
    PlayerPrefs::setInt(prefkeys::LeagueTime, 120);
    PlayerPrefs::setInt(prefkeys::PlayerPowerToken, 10);
    // Being logged in makes each payment try an upload, and these attempts are counted through
    // their error lines at the end of the test.
    BackendManager::GetInstanse().isLoggedIn = true;
    finish(1, 0);
    frames(2);
    const eng::Vec3 pack = drawnPack();
    EXPECT_EQ(pack.x + pack.y + pack.z, 50);
    // One split is drawn and paid once per pack. With 20,15,15 and two packs the power tokens go
    // from 10 to 10 + 2 * 20 = 50.
    const int power = 10 + 2 * static_cast<int>(pack.x);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerPowerToken), power) << "stored before any animation";
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerTimeToken), 2 * static_cast<int>(pack.y));
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerAimToken), 2 * static_cast<int>(pack.z));
    seconds(8);
    EXPECT_EQ(textOf("SummaryCardAmount"), "(x2)");
    EXPECT_EQ(textOf("SummaryToken-Power-Amount"), eng::cat("+", 2 * static_cast<int>(pack.x)));
    // The league prize of 800 and the usual 15 for a win.
    EXPECT_EQ(textOf("SummaryCoinPrize"), "+815");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerPowerToken), power) << "paid once";
    EXPECT_EQ(eng::Log::count("Error in update user prefs"), 2u)
        << "the match's pay and then the packs each asked for one upload (refused: no server here)";
    // The manager is a single shared instance that outlives this test, so the login has to be
    // taken back for the tests that follow.
    BackendManager::GetInstanse().isLoggedIn = false;
}

TEST_F(GameSummaryManagerTest, LossShowsTheOnlineFeeAndTwoPlayersSeeOnlyTheStatistics) {
    finish(0, 1);
    seconds(0.5);
    EXPECT_EQ(textOf("SummaryCoinPrize"), "-50");
    EXPECT_EQ(textOf("SummaryXpAwarded"), "(+0)");

    // In a match of two players on one device nobody earns anything, so the goals are shown but
    // the experience part of the panel must be absent.
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    finish(3, 3);
    seconds(0.5);
    EXPECT_EQ(textOf("SummaryP2Goals"), "3");
    EXPECT_FALSE(eng::GameObject::find("SummaryXpPrize"));
}

TEST_F(GameSummaryManagerTest, OnlineWinHandsOutOnePackAndShowsTheRoomsCounts) {
    auto& realtime = goOnline();
    PlayerPrefs::setInt(prefkeys::GameMode, 3);
    PlayerPrefs::setInt(prefkeys::IsOnline, 1);
    realtime.createRoom(2);
    // The room has to exist before the remote player looks for one to join, so the queue is
    // drained between the two steps.
    eng::ServiceQueue::drain();
    realtime.remote().setNickname("Bea");
    ASSERT_TRUE(realtime.remote().joinRandomRoom());
    eng::ServiceQueue::drain();
    auto& controller = load();
    frames(1);
    // Only two of the counts are published. The others have to fall back to the text already on
    // the panel instead of being read as an error.
    realtime.setRoomProperties(
        {{"serverShootCount", RealtimeValue(int32_t{7})}, {"clientPassCount", RealtimeValue(int32_t{4})}});
    eng::ServiceQueue::drain();
    G::playerGoals = 2;
    G::gameIsFinished = true;
    controller.manageGameFinishState();
    seconds(7.5);
    EXPECT_TRUE(eng::Log::contains("server Shoots : 7"));
    EXPECT_EQ(textOf("SummaryP1-Shoots"), "7");
    EXPECT_EQ(textOf("SummaryP2-Passes"), "4");
    EXPECT_EQ(textOf("SummaryP2-Shoots"), "0") << "a missing property leaves the text as placed";
    EXPECT_EQ(textOf("SummaryCardAmount"), "(x1)");
    EXPECT_EQ(textOf("SummaryCoinPrize"), "+45");
    const eng::Vec3 pack = drawnPack();
    EXPECT_EQ(pack.x + pack.y + pack.z, 15);
    // The store starts without power tokens and one pack is paid, so the total is exactly the
    // first part of the split.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerPowerToken), static_cast<int>(pack.x));
}

TEST_F(GameSummaryManagerTest, OnlineSummaryWithoutTheRoomShowsBothTeamsAndTheCountsLastSeen) {
    struct Case {
        bool master;
        int side1, side2; // this device plays team 4, the other team 9
    };
    // The master client's team stands on side 1 and the guest's on side 2. The same two stored
    // teams must therefore swap places on the panel when the role changes.
    for (const Case& c : {Case{true, 4, 9}, Case{false, 9, 4}}) {
        SCOPED_TRACE(c.master ? "master client" : "guest");
        PlayerPrefs::setInt(prefkeys::IsOnline, 1);
        PlayerPrefs::setInt(prefkeys::PlayerFlag, 4);
        PlayerPrefs::setInt(prefkeys::Player2Flag, 9);
        auto& realtime = meetOnline(c.master);
        auto& controller = load();
        frames(1);
        // The counts arrive while the room is still there and the device leaves it before the
        // finish. The panel can then show 3 and 5 only from what was remembered.
        realtime.setRoomProperties({{"serverPassCount", RealtimeValue(int32_t{3})},
                                    {"clientShootCount", RealtimeValue(int32_t{5})}});
        eng::ServiceQueue::drain();
        realtime.disconnect(); // as when the other player has left and the match has ended
        eng::ServiceQueue::drain();
        G::gameIsFinished = true;
        controller.manageGameFinishState();
        seconds(1);
        const auto flagShown = [](const char* slot) {
            return eng::GameObject::find(slot)->getComponent<eng::Renderer>()->material.texture;
        };
        const auto& flags = scenes::flagMaterials();
        EXPECT_EQ(flagShown("SummaryP1Flag"), flags[static_cast<size_t>(c.side1)].texture);
        EXPECT_EQ(flagShown("SummaryP2Flag"), flags[static_cast<size_t>(c.side2)].texture);
        EXPECT_EQ(textOf("SummaryP1-Passes"), "3");
        EXPECT_EQ(textOf("SummaryP2-Shoots"), "5");
    }
}
