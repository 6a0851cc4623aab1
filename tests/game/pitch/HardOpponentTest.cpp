/*
 * Tests the hard computer's choice of flick by standing the pieces in chosen positions, asking for
 * a flick and then often playing it in the live physics to compare the result with what was
 * foreseen. The computer defends the goal at positive x and shoots towards negative x, which
 * explains most of the coordinates. The first group calls HardOpponent and FlickRehearsal
 * directly, with the computer's own play kept quiet. The last two cases leave it on and check that
 * the stored level is read at load and that the hard computer plays within the normal turn.
 */
#include "game/pitch/HardOpponent.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/pitch/FlickRehearsal.h"
#include "game/pitch/OpponentAI.h"
#include "game/pitch/PlayerAI.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/PitchLayout.h"
#include "tests/support/MatchFixture.h"

#include <array>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

// Works out as 32.8 × 1.08 = 35.424, and serves both as the strength given to the chooser and as
// the upper bound its flicks are checked against.
constexpr float kFullFlick = 32.8f * (2.0f / 25 + 1); // the computer's flick with team 0's power of 2

// A match whose computer side does not play by itself: each case stands the pieces and asks the hard
// computer for its flick.
class HardOpponentTest : public MatchFixture {
  protected:
    // Several cases call this once per position, so the ball and units are looked up again after
    // each call rather than kept from the match before.
    void startMatch() {
        load();
        quietComputer();
        seconds(1.2);
    }
    // Replaces the z of the given position with the depth of the units, which is why the tables
    // can leave it at 0. The velocity is cleared so that no motion from before carries into the
    // case.
    static GameObject& place(GameObject& piece, Vec3 at) {
        piece.transform().setPosition({at.x, at.y, pitch::unitDepth});
        piece.getComponent<eng::Rigidbody>()->setVelocity({});
        return piece;
    }
    static GameObject& ball() { return *GameObject::findWithTag("ball"); }
    static eng::Rigidbody& body(GameObject& piece) { return *piece.getComponent<eng::Rigidbody>(); }
    static GameObject& computerUnit(int i) { return *OpponentAI::myTeam[static_cast<size_t>(i)]; }
    // Lists the computer's units first and then player 1's. The ball is left out because
    // FlickRehearsal takes it as a separate argument.
    static std::vector<eng::Rigidbody*> pieces() {
        std::vector<eng::Rigidbody*> all;
        for (const auto* team : {&OpponentAI::myTeam, &PlayerAI::playerTeam}) {
            for (GameObject* unit : *team) {
                all.push_back(&body(*unit));
            }
        }
        return all;
    }
    // Stands the computer's units (keeper first) and the ball, and lets the physics see them.
    void stand(Vec3 ballAt, const std::array<Vec3, 5>& computer) {
        // Player 1's units are not touched here and stay where the match put them, so a case that
        // needs one elsewhere must move it afterwards and run frames again.
        place(ball(), ballAt);
        for (int i = 0; i < 5; ++i) {
            place(computerUnit(i), computer[static_cast<size_t>(i)]);
        }
        frames(2);
    }
    HardOpponent::Flick choose() {
        return HardOpponent::choose(OpponentAI::myTeam, PlayerAI::playerTeam, ball(), kFullFlick);
    }
    // Makes the flick live and runs until the pieces rest or a goal is scored; the ball's nearest
    // approach to the computer's goal line is kept.
    float playLive(const HardOpponent::Flick& flick) {
        // The impulse goes straight to the body, past the turn and flick code of OpponentAI, so
        // the live run starts with just what the rehearsal was given.
        body(*flick.unit).addForce(flick.impulse, eng::ForceMode::Impulse);
        float nearest = 100;
        // Ends at the first goal on either side, or after 240 frames at the latest.
        for (int frame = 0; frame < 8 * 30 && !G::goalHappened; ++frame) {
            frames(1);
            // The distance shrinks as the ball nears the computer's goal line and turns negative
            // once the ball's centre is past it. Keeping the smallest value catches a ball that
            // comes close and then bounces away.
            nearest = std::min(nearest, pitch::goalLineX - ball().transform().position().x);
        }
        return nearest;
    }
};

TEST_F(HardOpponentTest, RehearsalForeseesWhereTheLiveFlickSendsTheBall) {
    struct Case {
        const char* what;
        Vec3 ball, unit, impulse;
    };
    const Case cases[] = {
        {"straight through the ball into the keeper", {2, -0.75f, 0}, {6, -0.75f, 0}, {-35, 0, 0}},
        {"a thin cut", {2, 1, 0}, {6, 2, 0}, {-34, -6, 0}},
        {"along the top board", {0, 5, 0}, {3, 3, 0}, {-20, 25, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch();
        place(ball(), c.ball);
        GameObject& unit = place(computerUnit(3), c.unit);
        frames(2);
        // The rehearsal runs before the live flick and must leave the live pieces where they are,
        // since playLive starts from the same table and its outcome is compared with this one.
        const RehearsedFlick foreseen = FlickRehearsal(body(ball()), pieces(), 1).play(body(unit), c.impulse);
        EXPECT_TRUE(foreseen.touchedBall);
        HardOpponent::Flick flick;
        flick.unit = &unit;
        flick.impulse = c.impulse;
        playLive(flick);
        const Vec3 live = ball().transform().position();
        // Both ends are compared at rest, so small differences in contact along the way add up
        // here; 0.05 is the room left for them.
        EXPECT_NEAR(foreseen.ballEnd.x, live.x, 0.05f);
        EXPECT_NEAR(foreseen.ballEnd.y, live.y, 0.05f);
    }
}

TEST_F(HardOpponentTest, NeverFlicksTheBallIntoItsOwnGoalAndTheKeeperStaysHome) {
    struct Case {
        const char* what;
        Vec3 ball;
        std::array<Vec3, 5> computer; // keeper first
    };
    const Case cases[] = {
        {"ball before its goal, every unit upfield, keeper out",
         {13, -0.5f, 0},
         {{{2, 7, 0}, {9, -0.5f, 0}, {8, 3, 0}, {7, -4, 0}, {0, 0, 0}}}},
        {"ball in its goal mouth, a unit right in front of it",
         {14.5f, 1, 0},
         {{{15, -3.5f, 0}, {12.5f, 1, 0}, {10, 5, 0}, {10, -6, 0}, {5, 0, 0}}}},
        {"ball by its post, the keeper alone behind it",
         {13.5f, 2.9f, 0},
         {{{15.2f, 3.2f, 0}, {10, 2.9f, 0}, {9, -1, 0}, {6, 6, 0}, {4, -5, 0}}}},
        {"ball at the corner of its box",
         {11, -5, 0},
         {{{15, -0.75f, 0}, {8, -4.5f, 0}, {9, 1, 0}, {3, 3, 0}, {2, -7, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch();
        stand(c.ball, c.computer);
        const HardOpponent::Flick flick = choose();
        if (!flick.unit) {
            continue; // no safe flick: the turn runs out, which is safe too
        }
        EXPECT_NE(flick.unit, &computerUnit(0)) << "the keeper stays home";
        EXPECT_FALSE(flick.outcome.ownGoal);
        EXPECT_LE(flick.impulse.length(), kFullFlick + 1e-3f) << "never stronger than its full flick";
        // The lower bound is 0.65 × 35.424, about 23.03.
        EXPECT_GE(flick.impulse.length(), 0.65f * kFullFlick) << "nor softer than a player's shortest flick";
        // Checks the choice in the live physics as well, not just by the rehearsal's own flag: the
        // ball's centre must keep more than 0.3 from the goal line throughout.
        EXPECT_GT(playLive(flick), 0.3f) << "the live ball stays out of its goal";
        // A ball in the computer's goal counts for player 1, so an own goal would show up in this
        // counter.
        EXPECT_EQ(G::playerGoals, 0);
    }

    // The first case has teeth: the classic computer's flick of the unit next to the ball goes in.
    startMatch();
    stand(cases[0].ball, cases[0].computer);
    // Unit 1 stands at x = 9 and the ball at x = 13, so the unit is on the upfield side and a hit
    // drives the ball towards the computer's goal at positive x.
    const Vec3 shooter = computerUnit(1).transform().position();
    const Vec3 aim =
        OpponentAI::aimPoint(shooter, ball().transform().position(),
                             GameObject::findWithTag("PlayerBasketCenter")->transform().position(), 1.2f);
    // Only the direction from the unit to the aim point matters; normalizing it and scaling by the
    // full flick gives an impulse of 35.424 whatever the distance.
    const Vec3 classic = Vec3{aim.x - shooter.x, aim.y - shooter.y, 0}.normalized() * kFullFlick;
    EXPECT_TRUE(FlickRehearsal(body(ball()), pieces(), 1).play(body(computerUnit(1)), classic).ownGoal);
}

TEST_F(HardOpponentTest, ShootsThroughTheBallAtTheMouthWithTheCleanestCutAndScores) {
    startMatch();
    // Two units behind the ball: one straight behind it, one well off to the side.
    stand({-6, -0.75f, 0}, {{{15, -0.75f, 0}, {-1, 4, 0}, {-2, -0.5f, 0}, {10, -6, 0}, {12, 6, 0}}});
    // At y = 2.2 the keeper leaves the middle of the mouth, near y = -0.75, open for the shot. It
    // is moved after stand, so two more frames are run to let the physics take up the new place.
    place(*PlayerAI::playerTeam[0], {-15, 2.2f, 0}); // side 1's keeper off the centre of its goal
    frames(2);
    const HardOpponent::Flick flick = choose();
    ASSERT_NE(flick.unit, nullptr);
    EXPECT_EQ(flick.move, HardOpponent::Move::Shot);
    // Unit 2 is 4 behind the ball and 0.25 to the side, about 4 degrees off the straight line.
    // Unit 1 comes from (-1, 4), more than 40 degrees off, so its cut would be far thicker.
    EXPECT_EQ(flick.unit, &computerUnit(2)) << "the cleaner cut";
    EXPECT_LT(flick.cut, 15);
    EXPECT_TRUE(flick.outcome.scored);
    playLive(flick);
    EXPECT_EQ(G::opponentGoals, 1);
}

TEST_F(HardOpponentTest, WithoutASafeShotItClearsTowardsATouchLine) {
    startMatch();
    // The ball deep in its half, the only outfield unit beside it: no run reaches the ball's far side.
    stand({12, 1.5f, 0}, {{{15, -0.75f, 0}, {12, -1.5f, 0}, {-8, 6, 0}, {-9, -6, 0}, {-10, 0, 0}}});
    const HardOpponent::Flick flick = choose();
    ASSERT_NE(flick.unit, nullptr);
    EXPECT_EQ(flick.move, HardOpponent::Move::Clearance);
    // Unit 1 stands level with the ball in x and 3 below it in y, so its push sends the ball up
    // the pitch's y axis. The other three outfield units are at x = -8 and beyond, where a hit
    // would drive the ball back towards the computer's goal.
    EXPECT_EQ(flick.unit, &computerUnit(1));
    EXPECT_GT(flick.outcome.ballEnd.y, pitch::touchTop - 3) << "towards the near touch line";
}

TEST_F(HardOpponentTest, ThinkingSpreadOverFramesReachesTheSameChoiceAndNoticesAMovedTable) {
    startMatch();
    stand({-6, -0.75f, 0}, {{{15, -0.75f, 0}, {-1, 4, 0}, {-2, -0.5f, 0}, {10, -6, 0}, {12, 6, 0}}});
    const HardOpponent::Flick atOnce = choose();
    ASSERT_NE(atOnce.unit, nullptr);

    HardOpponent thinker(OpponentAI::myTeam, PlayerAI::playerTeam, ball(), kFullFlick);
    // Starts at 1 because the call that returns true does not enter the loop body. More than 2
    // therefore means at least three calls to think.
    int rounds = 1;
    while (!thinker.think(6)) {
        ++rounds;
    }
    EXPECT_GT(rounds, 2) << "a handful of rehearsals at a time";
    EXPECT_EQ(thinker.choice().unit, atOnce.unit);
    // Compared without tolerance: splitting the rehearsals into batches of six must not alter the
    // order or the numbers that lead to the choice.
    EXPECT_EQ(thinker.choice().impulse, atOnce.impulse);
    // Also shows that thinking has not moved a live piece, as the table is compared after all the
    // rehearsals.
    EXPECT_TRUE(thinker.tableUnchanged());
    EXPECT_TRUE(thinker.stillSafe());

    place(*PlayerAI::playerTeam[3], {-8, -2, 0}); // someone moved while the computer thought
    // The move is noticed without running a frame in between.
    EXPECT_FALSE(thinker.tableUnchanged());
}

TEST_F(HardOpponentTest, RunThroughTheBallMeetsItOnTheFarSide) {
    struct Case {
        const char* what;
        Vec3 unit, ball, direction;
        float length, cut;
    };
    // The contact point lies 1.2 from the ball, against the wanted direction, here at (1.2, 0).
    // From (5, 0) the run is 3.8 long and straight. From (1.2, 4) it is 4 long and at right angles
    // to the direction. From (-5, 0) it is 6.2 long and leads the opposite way, a cut of 180
    // degrees.
    const Case cases[] = {
        {"straight behind", {5, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 3.8f, 0},
        {"a right-angle cut", {1.2f, 4, 0}, {0, 0, 0}, {-1, 0, 0}, 4, 90},
        {"in front of the ball", {-5, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 6.2f, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HardOpponent::Run run = HardOpponent::runThrough(c.unit, c.ball, c.direction, 1.2f);
        EXPECT_NEAR(run.length, c.length, 1e-4f);
        EXPECT_NEAR(run.cut, c.cut, 1e-2f);
    }
    // Here the unit is already at (1.2, 0), so the run has no length and no direction from which a
    // cut could be taken.
    EXPECT_EQ(HardOpponent::runThrough({1.2f, 0, 0}, {0, 0, 0}, {-1, 0, 0}, 1.2f).length, 0)
        << "standing on the contact point: no run";
}

// ---------------------------------------------------------------- the level in a match

class CpuLevelTest : public MatchFixture {};

TEST_F(CpuLevelTest, TheStoredKeyChoosesTheLevelAndTheClassicComputerIsTheDefault) {
    EXPECT_STREQ(prefkeys::CpuLevel, "CpuLevel");
    struct Case {
        const char* what;
        int stored; // -1: no key
        CpuLevel level;
        bool warned;
    };
    const Case cases[] = {
        {"missing", -1, CpuLevel::Classic, false},
        {"0", 0, CpuLevel::Classic, false},
        {"1", 1, CpuLevel::Hard, false},
        {"a level that does not exist", 7, CpuLevel::Classic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the value left by the case before, so that the entry with -1 really runs without
        // a key.
        PlayerPrefs::deleteKey(prefkeys::CpuLevel);
        if (c.stored >= 0) {
            PlayerPrefs::setInt(prefkeys::CpuLevel, c.stored);
        }
        // Cleared right before the load, because the level is chosen during it and a warning from
        // the case before would otherwise still be found.
        eng::Log::clear();
        load();
        auto* ai = GameObject::findWithTag("opponentAI")->getComponent<OpponentAI>();
        EXPECT_EQ(ai->level, c.level);
        EXPECT_EQ(eng::Log::contains("names no computer level; the classic computer plays"), c.warned);
        // With -1 as the default, the first entry also proves that loading does not write the
        // classic level into an unset key.
        EXPECT_EQ(PlayerPrefs::getInt(prefkeys::CpuLevel, -1), c.stored) << "the key is only read";
    }
}

TEST_F(CpuLevelTest, TheHardComputerFlicksThroughTheSameTurnAndFlickCode) {
    PlayerPrefs::setInt(prefkeys::CpuLevel, 1);
    auto& controller = load();
    seconds(1.2);
    controller.setNewRound(1);
    seconds(2.5);
    EXPECT_TRUE(eng::Log::contains("Hard computer: "));
    EXPECT_EQ(eng::Log::count(" shot the ball with a power of "), 1u);
    // The flick is booked as either a pass or a shot, and just once; which of the two is left
    // open.
    EXPECT_EQ(G::opponentPasses + G::opponentShoots, 1);
    EXPECT_TRUE(G::shootHappened) << "the post-flick sequence holds the turn";

    // A position with nothing safe to do, the ball resting on its goal line: the turn runs out.
    auto& next = load();
    seconds(1.2);
    // All five units, the keeper included, stand at x = 10 while the ball is at x = 15.3. A unit
    // that reaches the ball comes from the upfield side and pushes it towards the goal.
    const float y[] = {6, 4, -5, -7, 7};
    for (size_t i = 0; i < OpponentAI::myTeam.size(); ++i) {
        OpponentAI::myTeam[i]->transform().setPosition({10, y[i], pitch::unitDepth});
        OpponentAI::myTeam[i]->getComponent<eng::Rigidbody>()->setVelocity({});
    }
    // The first half of this case has logged a flick, so the log must be emptied before the turn
    // starts for the count of 0 below to hold.
    eng::Log::clear();
    GameObject& ball = *GameObject::findWithTag("ball");
    ball.transform().setPosition({15.3f, -0.75f, pitch::unitDepth});
    ball.getComponent<eng::Rigidbody>()->setVelocity({});
    next.setNewRound(1);
    seconds(2.5);
    EXPECT_TRUE(eng::Log::contains("The hard computer finds no safe flick and lets the turn run out"));
    EXPECT_EQ(eng::Log::count(" shot the ball with a power of "), 0u);
}

} // namespace
