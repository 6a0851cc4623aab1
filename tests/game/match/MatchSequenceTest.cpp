/*
 * Checks the timed sequences of a match, from flick and goal to the end, and the results, payments
 * and panels that follow from them. Tests load a match, call the controller's managePostShoot(),
 * managePostGoal(), checkForWinRules() or manageGameFinishState() directly and then let frames
 * pass, 30 to a second. Score, round and flags are static fields of GlobalGameManager, so they are
 * set after load(), whereas preferences are written before it. Timing checks look shortly before
 * and after the expected moment or allow a small tolerance.
 */
#include "engine/render/Renderer.h"
#include "game/match/BallManager.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/PlayerAI.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

#include <limits>

using eng::PlayerPrefs;
using G = GlobalGameManager;

class MatchSequenceTest : public MatchFixture {
  protected:
    // Frames until the match has finished, at most `limit` seconds.
    double secondsUntilFinished(double limit) {
        // Counts whole frames and turns them into seconds. A match that never ends gives back
        // about the limit, which then fails the caller's comparison instead of looping for ever.
        int n = 0;
        while (!G::gameIsFinished && n < limit * 30) {
            frames(1);
            ++n;
        }
        return n / 30.0;
    }
};

TEST_F(MatchSequenceTest, FlickHoldsTheTurnFourAndAHalfSecondsThenHandsItOver) {
    auto& controller = load();
    frames(1);
    controller.managePostShoot("Player");
    EXPECT_TRUE(G::shootHappened);
    const float bar = controller.p1TimeBarCurrentScale;
    // 4.4 s is just short of the 4.5 s hold; with the 0.7 s below it makes 5.1 s, just past it.
    // The two looks enclose the moment of the hand-over.
    seconds(4.4);
    EXPECT_EQ(G::round, 1);
    EXPECT_FLOAT_EQ(controller.p1TimeBarCurrentScale, bar)
        << "the shot clocks stop while the flick plays out";
    seconds(0.7);
    EXPECT_EQ(G::round, 2);
    EXPECT_TRUE(G::opponentsTurn);
    EXPECT_FALSE(G::shootHappened);
}

TEST_F(MatchSequenceTest, GoalCountsOnceShowsTheBannerAndGivesTheTurnToTheConcedingSide) {
    load();
    frames(1);
    auto& controller = *eng::GameObject::findWithTag("GameController")->getComponent<G>();
    controller.managePostShoot("Player"); // overtaken by the goal: it must not change the turn
    controller.managePostGoal("Player");
    // The same goal can be reported twice while the ball lies in the net. The second call must
    // change nothing as long as goalHappened is set.
    controller.managePostGoal("Player");
    EXPECT_EQ(G::playerGoals, 1);
    EXPECT_TRUE(G::goalHappened);
    EXPECT_EQ(G::round, 2);
    // Eight frames are about 0.27 s, in the middle of the half second in which the banner slides
    // in from the right.
    frames(8);
    auto* banner = eng::GameObject::find("GoalPlane");
    ASSERT_NE(banner, nullptr);
    EXPECT_LT(banner->transform().position().x, 30);
    seconds(0.5); // slid in after half a second, and rests there for 0.75 s
    EXPECT_NEAR(banner->transform().position().x, 0, 0.01);
    seconds(1.4); // it has slid out to the left: a 40-wide band at x = -30 would still show its end
    EXPECT_EQ(eng::GameObject::find("GoalPlane"), nullptr) << "out of sight once it has slid away";
    // About 5.5 s have now passed since the goal, enough for the whole sequence to end and the
    // conceding side to get its turn.
    seconds(3.3);
    EXPECT_FALSE(G::goalHappened);
    EXPECT_EQ(G::round, 2);
    EXPECT_TRUE(G::opponentsTurn);
    EXPECT_EQ(eng::GameObject::find("GoalPlane"), nullptr) << "the banner is removed";
    // The flick's own 4.5 s are long over as well. Had its hand-over still been running, it would
    // have changed the round a second time.
    frames(30 * 5);
    EXPECT_EQ(G::round, 2) << "the overtaken flick hands nothing over";
}

TEST_F(MatchSequenceTest, EleventhGoalEndsTheMatchAboutFourAndThreeQuarterSecondsLater) {
    auto& controller = load();
    frames(1);
    G::playerGoals = 9;
    controller.managePostGoal("Player");
    // The wait does two jobs: it shows that the match goes on at ten goals, and it lets
    // goalHappened clear, without which the next goal would be taken for the same one and ignored.
    seconds(6);
    EXPECT_FALSE(G::gameIsFinished) << "the tenth goal does not end it";
    controller.managePostGoal("Player");
    // Measured from the eleventh goal, since the helper starts counting only now.
    EXPECT_NEAR(secondsUntilFinished(10), 4.75, 0.1);
    EXPECT_EQ(eng::Log::count("GAME IS FINISHED."), 1u);
    EXPECT_TRUE(eng::Log::contains("Player 1 is the winner!!"));
}

TEST_F(MatchSequenceTest, TheResultPanelHidesHintsAndAStillSlidingGoalBanner) {
    auto& controller = load();
    frames(1);
    controller.managePostGoal("Player");
    // 20 frames are about 0.67 s: the banner has slid in and is at rest, so the finish call meets
    // it in full view.
    frames(20);
    ASSERT_NE(eng::GameObject::find("GoalPlane"), nullptr);
    controller.manageGameFinishState(); // a match that ends as its goal is celebrated
    frames(1);
    EXPECT_EQ(eng::GameObject::find("GoalPlane"), nullptr);
    EXPECT_EQ(eng::GameObject::find("TutorialObject"), nullptr);
    EXPECT_TRUE(controller.gameStatusPlane->activeSelf());
    // The goal sequence is still running behind the panel. It has to cope with a banner that is
    // already out of sight and must not bring it back.
    seconds(4); // the goal sequence carries on and removes its banner as usual
    EXPECT_EQ(eng::GameObject::find("GoalPlane"), nullptr);
}

TEST_F(MatchSequenceTest, LeagueRulesAreTestsOfTheStateAtTheCheck) {
    struct Case {
        int rule;
        int playerGoals, opponentGoals;
        float timeLeft;
        bool finished, met;
    };
    // Finished and met are separate: under rule 2 a 1-2 ends the match without the rule being met.
    // The score is judged as it stands, so rule 1 accepts 1-0 but does nothing at 2-0. Rules 4 and
    // 8 give a result only when no time is left, which the rows with 20 and 10 seconds show.
    const Case cases[] = {
        {0, 5, 0, 0, false, false},  {1, 1, 0, 30, true, true},   {1, 0, 1, 30, true, false},
        {1, 2, 0, 30, false, false}, {2, 2, 1, 30, true, true},   {2, 1, 2, 30, true, false},
        {3, 3, 3, 30, true, true},   {4, 1, 0, 0, true, true},    {4, 2, 1, 0, false, false},
        {4, 1, 0, 20, false, false}, {5, 1, 0, 30, false, false}, {8, 3, 1, 0, true, true},
        {8, 2, 1, 0, false, false},  {8, 3, 1, 10, false, false},
    };
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    for (const auto& c : cases) {
        PlayerPrefs::setInt(prefkeys::LeagueRuleID, c.rule);
        // A fresh match for each row. Rows that expect false follow rows that ended the match, so
        // the flags have to start out cleared.
        auto& controller = load();
        G::playerGoals = c.playerGoals;
        G::opponentGoals = c.opponentGoals;
        G::gameTimer = c.timeLeft;
        controller.checkForWinRules();
        EXPECT_EQ(G::gameIsFinished, c.finished)
            << "rule " << c.rule << " " << c.playerGoals << "-" << c.opponentGoals;
        EXPECT_EQ(G::globalRulePassResult, c.met)
            << "rule " << c.rule << " " << c.playerGoals << "-" << c.opponentGoals;
    }
}

TEST_F(MatchSequenceTest, RulesSixAndSevenReadTheLastFlickAndTheLastTouch) {
    struct Case {
        int rule;
        const char* shooterTag;
        float shootX;
        const char* toucher;
        bool met;
    };
    // Rule 6 wants this side's own flick from its own half, so x = -3 counts and x = 2 does not.
    // Rule 7 wants this side's flick with an opponent as the last unit touched. An empty shooter
    // tag, as before any flick, meets neither.
    const Case cases[] = {
        {6, "Player", -3, "Player", true},    {6, "Player", 2, "Player", false},
        {6, "Player_2", -3, "Player", false}, {7, "Player", 5, "Opponent", true},
        {7, "Player", 5, "Player", false},    {7, "", 5, "Opponent", false},
    };
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    for (const auto& c : cases) {
        PlayerPrefs::setInt(prefkeys::LeagueRuleID, c.rule);
        auto& controller = load();
        playerController::lastShooterTag = c.shooterTag;
        // These static fields are written after load(), so the check sees exactly the flick and
        // the touch of this row.
        BallManager::ballShootPosition = {c.shootX, 0, -0.5f};
        BallManager::lastHittedUnitTag = c.toucher;
        G::playerGoals = 1;
        controller.checkForWinRules();
        EXPECT_EQ(G::globalRulePassResult, c.met)
            << "rule " << c.rule << " " << c.shooterTag << " " << c.shootX;
    }
}

TEST_F(MatchSequenceTest, RuleTwoEndsTheMatchAboutTwoAndThreeQuarterSecondsAfterTheGoal) {
    PlayerPrefs::setInt(prefkeys::IsLeague, 1);
    PlayerPrefs::setInt(prefkeys::LeagueRuleID, 2);
    PlayerPrefs::setInt(prefkeys::LeagueTime, 120);
    auto& controller = load();
    frames(1);
    // The goal below is this side's second and decides rule 2. Two minutes are on the clock, so it
    // is the rule and not the time that ends the match, 2 s sooner than after an eleventh goal.
    G::playerGoals = 1;
    controller.managePostGoal("Player");
    EXPECT_NEAR(secondsUntilFinished(10), 2.75, 0.1);
    EXPECT_TRUE(G::globalRulePassResult);
    EXPECT_TRUE(eng::Log::contains("LeagueRuleID: 2"));
}

TEST_F(MatchSequenceTest, ResultsPayCoinsAndCountersIntoTheStore) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // The keys are written out as plain text, so a change to the name of a stored preference shows
    // up here as a wrong value. The result is 1 for a win, 0 for a loss and 2 for a draw.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> keys;
        int playerGoals, opponentGoals;
        bool online;
        std::vector<std::pair<const char*, int>> expected;
        int matchResult;
    };
    // A league win adds the prize of rule 3 and 15 for the win: 10 + 500 + 15 = 525. An online
    // loss costs 50, so 120 becomes 70, but a balance of 40 cannot cover the fee and stays as it
    // is. The tournament level goes up after a loss as well as after a win.
    const std::vector<Case> cases{
        {"league win",
         {{"IsLeague", 1}, {"LeagueRuleID", 3}, {"PlayerMoney", 10}},
         2,
         1,
         false,
         {{"PlayerMoney", 10 + 500 + 15}, {"PlayerNormalWins", 1}},
         1},
        {"tournament win",
         {{"IsTournament", 1}, {"TorunamentLevel", 1}},
         3,
         0,
         false,
         {{"PlayerMoney", 40},
          {"PlayerNormalWins", 1},
          {"PlayerTournamentWins", 1},
          {"TorunamentLevel", 2},
          {"TorunamentMatchResult", 1}},
         1},
        {"tournament loss",
         {{"IsTournament", 1}, {"TorunamentMatchResult", 1}},
         0,
         1,
         false,
         {{"PlayerMoney", 0}, {"TorunamentLevel", 1}, {"TorunamentMatchResult", 0}},
         0},
        {"online win",
         {{"PlayerMoney", 5}},
         1,
         0,
         true,
         {{"PlayerMoney", 5 + 45}, {"PlayerNormalWins", 1}},
         1},
        {"online loss", {{"PlayerMoney", 120}}, 0, 1, true, {{"PlayerMoney", 70}}, 0},
        {"online loss, too poor", {{"PlayerMoney", 40}}, 0, 1, true, {{"PlayerMoney", 40}}, 0},
        {"draw", {{"PlayerMoney", 7}}, 1, 1, false, {{"PlayerMoney", 7}, {"PlayerNormalWins", 0}}, 2},
        // Balances and counters stop at the top of the range instead of wrapping negative.
        {"win with a full purse",
         {{"PlayerMoney", kMax}, {"PlayerNormalWins", kMax}},
         2,
         1,
         false,
         {{"PlayerMoney", kMax}, {"PlayerNormalWins", kMax}},
         1},
        {"tournament win near the top",
         {{"IsTournament", 1}, {"PlayerMoney", kMax - 20}, {"PlayerTournamentWins", kMax}},
         3,
         0,
         false,
         {{"PlayerMoney", kMax}, {"PlayerTournamentWins", kMax}, {"TorunamentLevel", 1}},
         1},
        {"negative stored balance counts as 0",
         {{"PlayerMoney", -50}},
         1,
         0,
         false,
         {{"PlayerMoney", 15}},
         1},
        {"two players",
         {{"GameMode", 1}, {"PlayerMoney", 7}},
         3,
         0,
         false,
         {{"PlayerMoney", 7}, {"PlayerNormalWins", 0}},
         0},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty store, so a key it does not set counts as 0 and nothing
        // paid by an earlier row remains.
        PlayerPrefs::deleteAll();
        for (const auto& [key, value] : c.keys) {
            PlayerPrefs::setInt(key, value);
        }
        auto& controller = load();
        // Setting the flag by hand selects the online payments without a room or a second player.
        controller.isOnline = c.online;
        G::playerGoals = c.playerGoals;
        G::opponentGoals = c.opponentGoals;
        G::gameIsFinished = true;
        controller.manageGameFinishState();
        // The second call must find the match already settled. Paying again would turn the 15 of a
        // plain win into 30.
        controller.manageGameFinishState(); // at most once per match
        for (const auto& [key, value] : c.expected) {
            EXPECT_EQ(PlayerPrefs::getInt(key), value) << c.what << ": " << key;
        }
        EXPECT_EQ(G::matchResult, c.matchResult) << c.what;
        // The panel appears whatever the result, so even a match that pays nothing ends on it.
        EXPECT_TRUE(controller.gameStatusPlane->activeSelf()) << c.what;
    }
}

TEST_F(MatchSequenceTest, APaidMatchIsCopiedToTheBackup) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    auto& controller = load();
    G::playerGoals = 1;
    G::gameIsFinished = true;
    controller.manageGameFinishState();
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 115);

    const auto backup = PlayerPrefs::backupFile(prefsFile());
    reopen();
    // From here the reads come from the backup file instead of the main one, so the values prove
    // that the copy was made after the win had been paid.
    ASSERT_TRUE(PlayerPrefs::open(backup));
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 115);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerNormalWins), 1);
}

TEST_F(MatchSequenceTest, DrawnTournamentMatchOffersPenaltiesInsteadOfContinuing) {
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    auto& controller = load();
    // A tournament match needs a winner, so a draw must leave the penalties as the only way on:
    // neither continuing nor going back to the menu is offered.
    G::playerGoals = G::opponentGoals = 2;
    controller.manageGameFinishState();
    EXPECT_TRUE(controller.penaltyBtn->activeSelf());
    EXPECT_FALSE(controller.continueTournamentBtn->activeSelf());
    EXPECT_FALSE(controller.menuBtn->activeSelf());
    EXPECT_EQ(G::normalWinPrize, 0);
    EXPECT_TRUE(eng::Log::contains("(Single Player) We have a Draw!"));
}

TEST_F(MatchSequenceTest, TwoPlayerResultNamesTheWinnerOnThePanel) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    auto& controller = load();
    // The losing side is this device's first player, so the text has to follow the score and not
    // simply name player 1.
    G::playerGoals = 1;
    G::opponentGoals = 4;
    controller.manageGameFinishState();
    EXPECT_TRUE(eng::Log::contains("Player 2 is the winner!!"));
    EXPECT_EQ(eng::GameObject::find("StatusText")->getComponent<eng::TextMesh>()->text, "PLAYER 2 WINS!");
}

TEST_F(MatchSequenceTest, LostConnectionShowsOnlyTheDisconnectedPanel) {
    auto& controller = load();
    controller.isOnline = true;
    controller._connectionLost = true;
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    // At 0-3 this would be an online loss costing 50. The unchanged 100 and the missing log line
    // show that a lost connection is handled before any result is worked out.
    G::opponentGoals = 3;
    controller.manageGameFinishState();
    EXPECT_TRUE(controller.disconnectedPlane->activeSelf());
    EXPECT_FALSE(controller.gameStatusPlane->activeSelf());
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 100);
    EXPECT_FALSE(eng::Log::contains("GAME IS FINISHED."));
}

TEST_F(MatchSequenceTest, AfterAGoalBothHumanTeamsWalkBackToTheirFormations) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    // Two different formations, so that a team walking to the other's places would be noticed.
    PlayerPrefs::setInt(prefkeys::PlayerFormation, 2);
    PlayerPrefs::setInt(prefkeys::Player2Formation, 4);
    auto& controller = load();
    // The opening walk has to be over before the units are scattered, or it would go on moving
    // them by itself.
    seconds(2); // the opening walk
    for (const char* tag : {"Player", "Player_2"}) {
        for (auto* unit : eng::GameObject::findGameObjectsWithTag(tag)) {
            // All ten units are put on one point, so none can pass the check below by having
            // stayed where it was.
            unit->transform().setPosition({0, 5, -0.5f}); // scattered by play
        }
    }
    controller.managePostGoal("Opponent");
    seconds(4);
    for (int i = 0; i < 5; ++i) {
        eng::Vec3 own = FormationManager::getPositionInFormation(2, i);
        // The second team uses the same table of places reflected to the other half. Index i
        // stands for the same place in the formation and in the team list, so units are compared
        // one by one.
        eng::Vec3 other = FormationManager::getMirroredPositionInFormation(4, i);
        eng::Vec3 ownAt = PlayerAI::playerTeam[static_cast<size_t>(i)]->transform().position();
        eng::Vec3 otherAt = PlayerAI::player2Team[static_cast<size_t>(i)]->transform().position();
        EXPECT_NEAR(ownAt.x, own.x, 0.05) << i;
        EXPECT_NEAR(ownAt.y, own.y, 0.05) << i;
        EXPECT_NEAR(otherAt.x, other.x, 0.05) << i;
        EXPECT_NEAR(otherAt.y, other.y, 0.05) << i;
    }
    // The goal was reported for "Opponent", so the first side conceded and gets the turn.
    EXPECT_EQ(G::round, 1) << "the side that conceded moves next";
}
