/*
 * Loads a match for two players, sets up a shot by hand, scores with a scripted drag and then lets
 * the clock run out. The ball and the unit are put in place after the teams have walked in, so
 * that the walk no longer moves them.
 */
#include "engine/core/Text.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/PlayerAI.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/MatchFixture.h"

using eng::PlayerPrefs;
using G = GlobalGameManager;

// A whole two-player match on one device, played through the pointer as a person would.
class TwoPlayerMatchTest : public MatchFixture {
  protected:
    // Each pass hands over the events due by the end of the frame about to run, so script times
    // are read on the unscaled clock. 2.5 seconds make 75 frames.
    void play(eng::ScriptedInput& script, double secondsToRun) {
        for (int i = 0; i < static_cast<int>(secondsToRun * 30); ++i) {
            engine_->runFrame(kFrame, script.eventsUntil(eng::Time::unscaledTime() + kFrame));
        }
    }

    static void place(const char* name, eng::Vec3 at) {
        auto* object = eng::GameObject::find(name);
        object->transform().setPosition(at);
        // A leftover speed would take the object away from its new place.
        object->getComponent<eng::Rigidbody>()->setVelocity({});
    }
};

TEST_F(TwoPlayerMatchTest, AFlickThatScoresRunsTheWholeGoalSequenceAndTheMatchEndsByTime) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1);
    load();
    seconds(2); // both teams walk into their formations
    // a loose ball in front of side 2's goal, above its keeper, and side 1's front unit behind it
    place("Ball", {9, 1.6f, -0.5f});
    place("PlayerUnit-5", {6.5f, 1.6f, -0.5f});

    std::string error;
    // The drag is due at once. It pulls the unit from x 6.5 back to 3.5, away from the ball at 9,
    // to shoot it the other way.
    auto script = eng::ScriptedInput::parse(
        eng::cat(eng::Time::unscaledTime(), " drag PlayerUnit-5 3.5 1.6 0.2\n"), error);
    ASSERT_TRUE(script) << error;
    play(*script, 2.5);
    ASSERT_EQ(G::playerGoals, 1) << "the flick scores";
    EXPECT_EQ(G::playerShoots, 1);
    EXPECT_TRUE(G::goalHappened);
    EXPECT_NE(eng::GameObject::find("GoalPlane"), nullptr) << "the banner is up";

    seconds(5);
    EXPECT_EQ(G::playerGoals, 1) << "counted once";
    EXPECT_FALSE(G::goalHappened);
    EXPECT_EQ(G::round, 2) << "the side that conceded moves next";
    EXPECT_TRUE(G::opponentsTurn);
    // Both teams must be back in formation 0, side 2 in the mirrored places.
    for (int i = 0; i < 5; ++i) {
        eng::Vec3 own = FormationManager::getPositionInFormation(0, i);
        eng::Vec3 other = FormationManager::getMirroredPositionInFormation(0, i);
        EXPECT_NEAR(PlayerAI::playerTeam[static_cast<size_t>(i)]->transform().position().x, own.x, 0.05);
        EXPECT_NEAR(PlayerAI::player2Team[static_cast<size_t>(i)]->transform().position().x, other.x, 0.05);
    }

    seconds(60);
    EXPECT_TRUE(G::gameIsFinished);
    EXPECT_EQ(eng::Log::count("Player 1 is the winner!!"), 1u);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 0) << "two players on one device win no coins";
}
