/*
 * Plays shoot-outs in the "Penalty-c#" scene and checks the counting, the ending, both keepers and
 * the closing summary. Whole shoot-outs go through loadShootOut and then kick, which enters one
 * goal or miss and waits until the turn has passed on. Results are read from the static fields of
 * GlobalGameManager and PenaltyController and from PlayerPrefs, so a value has to be read after
 * the wait that produces it. Loading the scene again begins a new shoot-out and returns the
 * controller to use from then on.
 */
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/match/GoalKeeperController.h"
#include "game/match/PenaltyController.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

#include <optional>

using eng::PlayerPrefs;
using G = GlobalGameManager;
using P = PenaltyController;

class PenaltyShootOutTest : public MatchFixture {
  protected:
    GlobalGameManager& loadShootOut() {
        auto& controller = load("Penalty-c#");
        quietComputer();
        frames(1);
        return controller;
    }

    // Puts the ball in the right-hand goal, where every kick goes.
    void ballIntoTheGoal() {
        auto* ball = eng::GameObject::findWithTag("ball");
        // Stopped first, so that speed left over from earlier does not carry the ball out of the
        // goal before the next frames run.
        ball->getComponent<eng::Rigidbody>()->setVelocity({0, 0, 0});
        ball->transform().setPosition({16.4f, -0.75f, -0.5f});
    }

    eng::Vec4 lightColour(const char* side, int kick) {
        auto* light = eng::GameObject::find(eng::cat(side, "-KickLight-", kick));
        return light->getComponent<eng::Renderer>()->material.colour;
    }

    // The kick of the side whose turn it is: a goal or a miss, as the match sequences would see it.
    void kick(GlobalGameManager& controller, bool scores) {
        // G::round is 1 on side 1's turn and 2 on the computer's, unlike penaltyRound, which goes
        // on counting. It has to be read before the wait below, during which the turn passes on.
        const bool sideOne = G::round % 2 == 1;
        if (scores) {
            ballIntoTheGoal();
            frames(3);
        } else {
            controller.managePostShoot(sideOne ? "Player" : "Opponent");
        }
        // A goal's sequence is given more time than a miss's. With a shorter wait the next kick
        // could fall into the old turn and be counted for the wrong side.
        seconds(scores ? 5.5 : 5.2);
    }
};

TEST_F(PenaltyShootOutTest, EachKickIsCountedForTheSideThatTookIt) {
    auto& controller = loadShootOut();
    EXPECT_EQ(P::penaltyRound, 1);
    ballIntoTheGoal();
    frames(3);
    EXPECT_EQ(G::playerGoals, 1) << "side 1's kick scores for side 1";
    seconds(5.5);
    EXPECT_EQ(P::penaltyRound, 2);
    EXPECT_EQ(P::p1ResultArray, std::vector<int>{1});
    EXPECT_EQ(G::round, 2);
    EXPECT_EQ(G::playerDestination, G::penaltyKickGKPosition) << "side 1 walks into goal";

    // The ball goes into the same goal as before, so only the turn can decide whose goal it is.
    ballIntoTheGoal();
    frames(3);
    EXPECT_EQ(G::opponentGoals, 1) << "the computer's kick at the same goal scores for the computer";
    EXPECT_EQ(G::playerGoals, 1);
    seconds(5.5);
    controller.managePostShoot("Player");
    seconds(5.2);
    EXPECT_EQ(P::p1ResultArray, (std::vector<int>{1, 0}));
    EXPECT_EQ(P::p2ResultArray, std::vector<int>{1});
    EXPECT_EQ(G::round, 2);

    const eng::Vec4 goal = lightColour("P1", 1);
    EXPECT_NE(goal, lightColour("P1", 2)) << "a goal and a miss light up differently";
    EXPECT_EQ(lightColour("P1", 3), lightColour("P2", 2)) << "kicks not taken stay unlit";
    EXPECT_EQ(goal, lightColour("P2", 1));
}

TEST_F(PenaltyShootOutTest, TheTenthKickEndsTheMatchDecidedByTheGoals) {
    struct Case {
        const char* name;
        // Even indexes are side 1's. In "five against four" they hold 1, 1, 1, 1, 1 and the odd
        // ones 1, 0, 1, 1, 1, hence 5 to 4 and result 1.
        std::vector<bool> kicks; // in order, side 1 first
        int result;              // matchResult: 1 win, 0 loss, 2 draw
    };
    const Case cases[] = {
        {"five against four", {1, 1, 1, 0, 1, 1, 1, 1, 1, 1}, 1},
        {"three each", {1, 1, 0, 1, 1, 0, 0, 1, 1, 0}, 2},
        {"none against one", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controller = loadShootOut();
        for (size_t i = 0; i < c.kicks.size(); ++i) {
            // All ten kicks are played even when the outcome is settled sooner: in the third case
            // side 1 has missed all five after kick 9 and trails 0 to 1, yet the match must still
            // be open.
            EXPECT_FALSE(G::gameIsFinished) << "before kick " << i + 1;
            kick(controller, c.kicks[i]);
        }
        EXPECT_TRUE(G::gameIsFinished);
        EXPECT_EQ(P::penaltyRound, 11);
        EXPECT_EQ(P::p1ResultArray.size(), 5u);
        EXPECT_EQ(P::p2ResultArray.size(), 5u);
        EXPECT_EQ(G::matchResult, c.result);
        EXPECT_EQ(eng::Log::count("GAME IS FINISHED."), 1u);
        // Without this the next case would find the line from this one and count 2.
        eng::Log::clear();
    }
}

TEST_F(PenaltyShootOutTest, DrawnTournamentShootOutOffersPenaltiesAgainAndAWinIsRecorded) {
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    auto& controller = loadShootOut();
    for (bool scores : {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}) {
        kick(controller, scores);
    }
    // One goal each. A draw leaves the tournament level unwritten, so the match is still to be
    // decided.
    EXPECT_EQ(G::matchResult, 2);
    EXPECT_TRUE(controller.penaltyBtn->activeSelf());
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::TorunamentLevel));

    auto& again = loadShootOut();
    EXPECT_EQ(P::penaltyRound, 1) << "a new shoot-out starts from its first kick";
    EXPECT_TRUE(P::p1ResultArray.empty());
    for (bool scores : {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}) {
        kick(again, scores);
    }
    EXPECT_EQ(G::matchResult, 1);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TorunamentMatchResult), 1);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TorunamentLevel), 1);
}

TEST_F(PenaltyShootOutTest, ComputerKeeperDartsAcrossTheCentreLine) {
    struct Case {
        float from, r, to;
    };
    // The dart keeps the size of r and takes the sign that leads across the centre: from 2, 0.5
    // becomes -0.5, while -7 already lies on the other side. A start at 0 counts as the upper
    // side, so 4 becomes -4.
    for (const Case& c :
         {Case{2, -7, -7}, Case{2, 0.5f, -0.5f}, Case{-3, -7, 7}, Case{-3, 6, 6}, Case{0, 4, -4}}) {
        EXPECT_FLOAT_EQ(GoalKeeperController::dartTarget(c.from, c.r), c.to) << c.from << " " << c.r;
    }
    loadShootOut();
    auto* keeper = eng::GameObject::find("Opponent-Unit-0");
    ASSERT_NE(keeper, nullptr);
    auto* control = keeper->getComponent<GoalKeeperController>();
    seconds(3.2);
    int darts = 0;
    std::optional<float> from; // where the dart under way began, once one has been seen to begin
    // The watch may begin in the middle of a dart. Its start was not seen, so from stays empty and
    // its end is not checked.
    bool darting = !control->canMove;
    for (int frame = 0; frame < 30 * 10; ++frame) {
        // Taken before the frame runs, because the frame in which canMove turns false may already
        // have moved the keeper.
        const float before = keeper->transform().position().y;
        frames(1);
        if (!darting && !control->canMove) {
            from = before;
        } else if (darting && control->canMove && from) {
            const float to = keeper->transform().position().y;
            EXPECT_FLOAT_EQ(keeper->transform().position().x, GoalKeeperController::lineX);
            EXPECT_TRUE(*from < 0 ? to >= 0 && to <= 7 : to <= 0 && to >= -7) << *from << " -> " << to;
            ++darts;
        }
        darting = !control->canMove;
    }
    // 300 frames for 12 darts allows 25 frames a dart on average.
    EXPECT_GE(darts, 12) << "it never stops darting while it keeps goal";
}

TEST_F(PenaltyShootOutTest, PlayersKeeperFollowsTheDragAlongTheLineAndGoesBackOnRelease) {
    loadShootOut();
    G::round = 2; // the computer kicks; side 1 keeps goal
    // The round was set by hand, so the destinations for it have to be asked for by hand as well.
    eng::GameObject::findWithTag("GameController")->getComponent<G>()->setDestinationForPenaltyMode();
    seconds(3.2); // the keepers may act; the opening walks are over
    auto* keeper = eng::GameObject::find("PlayerUnit-1");
    keeper->transform().setPosition(G::penaltyKickGKPosition);
    frames(1);
    auto* arrow = eng::GameObject::findWithTag("PenaltyHelperArrow");
    ASSERT_NE(arrow, nullptr) << "the hint shows until the first drag";
    auto* camera = eng::Camera::main();
    const eng::Vec3 at = camera->worldToScreenPoint(keeper->transform().position());
    const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, {at.x, at.y}, eng::Key::Other};
    engine_->runFrame(kFrame, {&down, 1});
    EXPECT_TRUE(eng::Log::contains("objectHit: PlayerUnit-1"));
    // The pointer keeps its x and goes beyond the keeper's range, so the position is limited by
    // highestY and not by the pointer.
    const eng::InputEvent top{eng::InputEvent::Type::PointerMove, 0, {at.x, 719}, eng::Key::Other};
    engine_->runFrame(kFrame, {&top, 1});
    frames(1);
    EXPECT_FLOAT_EQ(keeper->transform().position().y, GoalKeeperController::highestY) << "stops at the top";
    EXPECT_FLOAT_EQ(keeper->transform().position().x, 14);
    EXPECT_FALSE(arrow->activeSelf());
    const eng::InputEvent up{eng::InputEvent::Type::PointerUp, 0, {at.x, 719}, eng::Key::Other};
    engine_->runFrame(kFrame, {&up, 1});
    frames(1);
    EXPECT_FLOAT_EQ(keeper->transform().position().y, GoalKeeperController::spotY);
}

TEST_F(PenaltyShootOutTest, WonShootOutSummaryShowsTheExperienceAndCountsTheCoins) {
    auto& controller = loadShootOut();
    for (bool scores : {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}) {
        kick(controller, scores);
    }
    ASSERT_EQ(G::matchResult, 1);
    seconds(6);
    auto text = [](const char* name) {
        return eng::GameObject::find(name)->getComponent<eng::TextMesh>()->text;
    };
    EXPECT_EQ(text("XpAwarded"), "(+350)");
    EXPECT_EQ(text("XpDyn"), "350/1000");
    EXPECT_EQ(text("CoinPrize"), "+15");
    // 350 of 1000 points gives a width of 0.35; the tolerance allows for rounding as the bar
    // grows.
    EXPECT_NEAR(eng::GameObject::find("XpBar")->transform().localScale().x, 0.35f, 1e-4)
        << "the bar ends at the new fraction of the first level";
}
