/*
 * Loads match scenes with different stored choices and checks the rules the match controller
 * applies: match time, shot clocks, turns, modes, penalties and the reset between matches.
 * Preferences are read while the scene loads, so each test writes them first and changes static
 * match state only afterwards. That static state outlives a scene, which is why several tests load
 * more than once and compare. Time passes in fixed frames, so ends and hand-overs can be pinned
 * down to a frame or a small tolerance.
 */
#include "engine/render/Renderer.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

#include <cmath>

using eng::PlayerPrefs;
using G = GlobalGameManager;

namespace {

std::string textOf(eng::GameObject* object) {
    return object->getComponent<eng::TextMesh>()->text;
}

struct PrefSet {
    const char* key;
    int value;
};

} // namespace

class GlobalGameManagerTest : public MatchFixture {};

TEST_F(GlobalGameManagerTest, SetUpTakesShotClocksFromTheTeamsAndLogsThem) {
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 5);  // time skill 4
    PlayerPrefs::setInt(prefkeys::Player2Flag, 0); // time skill 3
    PlayerPrefs::setInt(prefkeys::teamTimeUp(0), 2);
    auto& controller = load();
    // The clock is 5 s plus the time skill plus the team's time upgrade: team 5 gets 5 + 4 = 9,
    // and team 0 gets 5 + 3 + 2 = 10.
    EXPECT_FLOAT_EQ(controller.p1ShootTime, 9);
    EXPECT_FLOAT_EQ(controller.p2ShootTime, 10);
    EXPECT_TRUE(eng::Log::contains("P1 shoot time: 9 // P2 shoot time: 10"));
}

TEST_F(GlobalGameManagerTest, MatchTimeFollowsTheModeKeys) {
    struct Case {
        std::vector<PrefSet> prefs;
        float expected;
    };
    // The order of precedence shows in the last two cases: a tournament's 90 s beat the chosen 300
    // s, and a league's own time beats the tournament.
    const std::vector<Case> cases{
        {{}, 60},
        {{{"GameTime", 1}}, 180},
        {{{"GameTime", 2}}, 300},
        {{{"GameTime", 2}, {"IsTournament", 1}}, 90},
        {{{"IsTournament", 1}, {"IsLeague", 1}, {"LeagueTime", 45}}, 45},
    };
    for (const auto& c : cases) {
        // Keys left from the previous case would change which rule applies.
        PlayerPrefs::deleteAll();
        for (const auto& p : c.prefs) {
            PlayerPrefs::setInt(p.key, p.value);
        }
        load();
        EXPECT_FLOAT_EQ(G::gameTimer, c.expected) << "case with " << c.prefs.size() << " keys";
    }
}

// A damaged or edited store must not turn every match into an instant draw or an endless one.
TEST_F(GlobalGameManagerTest, StoredChoicesOutsideTheirTablesFallBackWithOneWarning) {
    struct Case {
        // The damaged entry; the others are the sound keys needed for it to matter, such as
        // IsLeague for a league rule. The last three fields are the values the match must run
        // with.
        PrefSet bad;
        std::vector<PrefSet> others;
        std::string warning;
        float clock;
        int mode;
        int league;
    };
    // Both ends of a range are tried, and mode 2 because it sits in a gap between valid values. A
    // bad rule falls back to 0 but leaves the stored league time of 45 in force, whereas a bad
    // league time falls back to the clock of the chosen rule, 150 s for rule 3, not to the 60 s of
    // a plain match.
    const std::vector<Case> cases{
        {{"GameTime", 9}, {}, "\"GameTime\" holds 9, which is not in 0..2; using 0", 60, 0, 0},
        {{"GameTime", -1}, {}, "\"GameTime\" holds -1, which is not in 0..2; using 0", 60, 0, 0},
        {{"GameMode", 7}, {}, "\"GameMode\" holds 7, which is not 0, 1 or 3; using 0", 60, 0, 0},
        {{"GameMode", 2}, {}, "\"GameMode\" holds 2, which is not 0, 1 or 3; using 0", 60, 0, 0},
        {{"LeagueRuleID", 40},
         {{"IsLeague", 1}, {"LeagueTime", 45}},
         "\"LeagueRuleID\" holds 40, which is not in 0..8; using 0",
         45,
         0,
         0},
        {{"LeagueTime", -5},
         {{"IsLeague", 1}, {"LeagueRuleID", 3}},
         "\"LeagueTime\" holds -5, which is not in 1..3600; using the league's clock of 150 s",
         150,
         0,
         3},
    };
    for (const auto& c : cases) {
        PlayerPrefs::deleteAll();
        for (const auto& p : c.others) {
            PlayerPrefs::setInt(p.key, p.value);
        }
        PlayerPrefs::setInt(c.bad.key, c.bad.value);
        // The warning is expected once for this load, so those of earlier cases must go first.
        eng::Log::clear();
        load();
        EXPECT_EQ(eng::Log::count(c.warning), 1u) << c.bad.key << " " << c.bad.value;
        EXPECT_FLOAT_EQ(G::gameTimer, c.clock) << c.bad.key << " " << c.bad.value;
        EXPECT_EQ(G::gameMode, c.mode) << c.bad.key << " " << c.bad.value;
        EXPECT_EQ(G::LeagueRuleID, c.league) << c.bad.key << " " << c.bad.value;
        // The fallback applies to the running match and is not written back.
        EXPECT_EQ(PlayerPrefs::getInt(c.bad.key), c.bad.value) << "the stored value is left as it was";
    }
}

TEST_F(GlobalGameManagerTest, ClockTextRoundsUpAndPadsToTwoDigits) {
    struct Case {
        float left;
        const char* shown;
    };
    // 61.5 s count as 62 and show as 1 minute 2; 0.2 s still show a full second, so the display
    // does not reach zero while time is left.
    for (const auto& c :
         std::vector<Case>{{61.5f, "01 : 02"}, {0.2f, "00 : 01"}, {125, "02 : 05"}, {300, "05 : 00"}}) {
        auto& controller = load();
        // Set after the load, which sets the clock itself.
        G::gameTimer = c.left + kFrame; // the next frame takes one frame off
        frames(1);
        EXPECT_EQ(controller.remainingTime, c.shown) << c.left;
        EXPECT_EQ(textOf(controller.timeText), c.shown);
    }
}

TEST_F(GlobalGameManagerTest, SixtySecondMatchAgainstTheComputerFinishesOnceAtZero) {
    auto& controller = load();
    frames(1);
    EXPECT_EQ(controller.remainingTime, "01 : 00");
    EXPECT_EQ(textOf(controller.playerTwoName), "CPU");
    // the match ends on the first frame whose rounded-up time is 0, after 60 s of frames
    int frameCount = 1;
    std::string lastBeforeEnd;
    while (!G::gameIsFinished && frameCount < 2000) {
        // Read before the frame, so after the loop it holds the text of the last frame in which
        // the match was still on.
        lastBeforeEnd = controller.remainingTime;
        frames(1);
        ++frameCount;
    }
    EXPECT_NEAR(frameCount, 1800, 1);
    EXPECT_EQ(lastBeforeEnd, "00 : 01");
    EXPECT_EQ(controller.remainingTime, "00 : 00");
    // Three more seconds would repeat the finish message if ending were not a one-time step.
    frames(90);
    EXPECT_EQ(eng::Log::count("GAME IS FINISHED."), 1u);
    EXPECT_EQ(controller.remainingTime, "00 : 00");
}

TEST_F(GlobalGameManagerTest, UnusedShotClockHandsTheTurnOverWithBothBarsFull) {
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 46); // outside the catalogue: no time bonus, 5 s
    auto& controller = load();
    quietComputer(); // so its turn runs out unused too
    frames(1);
    ASSERT_TRUE(G::playersTurn);
    EXPECT_TRUE(playerController::canShoot);
    EXPECT_FALSE(OpponentAI::opponentCanShoot);
    seconds(2.5);
    // Half of the 5 s clock is used up, so the bar stands at half its length.
    EXPECT_NEAR(controller.p1TimeBarCurrentScale, 0.5f, 0.02f);
    EXPECT_NEAR(controller.p1TimeBar->transform().localScale().x, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(controller.p2TimeBarCurrentScale, 1);
    // 5.1 s in all, just past the first side's clock. The remaining tenth already runs on the
    // second side's bar, which is therefore below 1 at the end.
    seconds(2.6);
    EXPECT_EQ(G::round, 2);
    EXPECT_FALSE(G::playersTurn);
    EXPECT_TRUE(G::opponentsTurn);
    EXPECT_FALSE(playerController::canShoot);
    EXPECT_TRUE(OpponentAI::opponentCanShoot);
    EXPECT_TRUE(OpponentAI::showSelectionCircle);
    EXPECT_FALSE(controller.myShootTurn);
    // now the second side's clock runs, and the first side's bar stays full
    EXPECT_FLOAT_EQ(controller.p1TimeBarCurrentScale, 1);
    EXPECT_FLOAT_EQ(controller.p1TimeBar->transform().localScale().x, 1);
    EXPECT_LT(controller.p2TimeBarCurrentScale, 1);
}

TEST_F(GlobalGameManagerTest, ModesSwitchOffTheUnusedSide) {
    // With no stored mode this is a match against the computer, so the second player's units and
    // formation button must be gone.
    load();
    EXPECT_TRUE(eng::GameObject::findGameObjectsWithTag("Player_2").empty());
    EXPECT_EQ(eng::GameObject::findGameObjectsWithTag("Opponent").size(), 5u);
    EXPECT_EQ(eng::GameObject::find("P2-newFormationButton"), nullptr);

    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    load();
    EXPECT_EQ(eng::GameObject::findGameObjectsWithTag("Player_2").size(), 5u);
    EXPECT_TRUE(eng::GameObject::findGameObjectsWithTag("Opponent").empty());
    EXPECT_EQ(eng::GameObject::findWithTag("opponentAI"), nullptr);
    frames(1);
    EXPECT_EQ(textOf(eng::GameObject::find("PlayerTwoName")), "Player_2");
    // two players on one device: the flick control is open on both sides' turns
    G::round = 2;
    eng::GameObject::findWithTag("GameController")->getComponent<G>()->roundTurnManager();
    EXPECT_TRUE(playerController::canShoot);
    EXPECT_TRUE(G::opponentsTurn);
}

TEST_F(GlobalGameManagerTest, CrazyModeOpensBothSidesAtEveryTurnAndDrainsOnlySideOne) {
    PlayerPrefs::setInt(prefkeys::IsCrazyMode, 1);
    auto& controller = load();
    quietComputer();
    EXPECT_TRUE(eng::Log::contains("This is a CrazyMode game!"));
    EXPECT_TRUE(controller.ruleTextHelperUI->activeSelf());
    frames(1);
    // After the opening state, rounds 1 and 2 are each entered once and checked straight away,
    // without a frame in between. In an ordinary match one of the two sides would be closed in
    // each of them.
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(G::playersTurn && G::opponentsTurn);
        EXPECT_TRUE(playerController::canShoot && OpponentAI::opponentCanShoot &&
                    OpponentAI::showSelectionCircle);
        EXPECT_FLOAT_EQ(controller.p2TimeBarCurrentScale, 1);
        controller.setNewRound(turn % 2 + 1);
    }
}

TEST_F(GlobalGameManagerTest, PenaltySceneShowsNinetyMinutesAndNeverEndsByTime) {
    auto& controller = load("Penalty-c#");
    EXPECT_TRUE(G::isPenaltyKick);
    const float barBefore = controller.p1TimeBarCurrentScale;
    const float timerBefore = G::gameTimer;
    // Longer than the 60 s of a plain match, so a clock running unseen would have ended it.
    seconds(75);
    EXPECT_FLOAT_EQ(G::gameTimer, timerBefore) << "no clock runs behind the shown 90 : 00";
    EXPECT_FALSE(G::gameIsFinished);
    EXPECT_EQ(controller.remainingTime, "90 : 00");
    EXPECT_EQ(textOf(controller.timeText), "90 : 00");
    EXPECT_FLOAT_EQ(controller.p1TimeBarCurrentScale, barBefore);
}

TEST_F(GlobalGameManagerTest, LeagueMatchShowsItsRuleText) {
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    PlayerPrefs::setInt(prefkeys::LeagueRuleID, 3);
    PlayerPrefs::setInt(prefkeys::LeagueTime, 120);
    auto& controller = load();
    EXPECT_TRUE(eng::Log::contains("This is a single-player league game..."));
    EXPECT_EQ(G::LeagueRuleID, 3);
    EXPECT_FLOAT_EQ(G::gameTimer, 120);
    EXPECT_TRUE(controller.ruleTextHelperUI->activeSelf());
}

TEST_F(GlobalGameManagerTest, NewMatchResetsTheStateItNamesAndKeepsTheRest) {
    load();
    // Each value differs from what a new match starts with, so a reset that is left out shows up
    // below. The player's name is the counter-example: it has to survive the load.
    G::playerGoals = 4;
    G::round = 7;
    G::gameIsFinished = true;
    G::normalWinPrize = 0;
    G::player1Name = "Ana";
    load();
    EXPECT_EQ(G::playerGoals, 0);
    EXPECT_EQ(G::round, 1);
    EXPECT_FALSE(G::gameIsFinished);
    EXPECT_EQ(G::normalWinPrize, 15);
    EXPECT_EQ(G::sceneToLoadByMenuButton, "Menu-c#");
    EXPECT_EQ(G::player1Name, "Ana");
}

TEST_F(GlobalGameManagerTest, PenaltyDestinationsFollowWhoseKickItIs) {
    auto& controller = load("Penalty-c#");
    // A penalty scene opens in round 1 with the player kicking and the other side in goal; round 2
    // swaps the two places.
    EXPECT_EQ(G::playerDestination, G::penaltyKickStartPosition);
    EXPECT_EQ(G::AIDestination, G::penaltyKickGKPosition);
    // Changing the round alone moves no one, so the destinations are worked out again by an
    // explicit call.
    G::round = 2;
    controller.setDestinationForPenaltyMode();
    EXPECT_EQ(G::playerDestination, G::penaltyKickGKPosition);
    EXPECT_EQ(G::AIDestination, G::penaltyKickStartPosition);
}
