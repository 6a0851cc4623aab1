/*
 * Tests how the computer side picks a unit, aims and flicks, first through static calls on
 * hand-placed units and then in loaded matches. A match test loads a scene, waits out the opening
 * walk, places ball and units and passes the turn with setNewRound(1); frames then run until a new
 * "shot the ball" log line marks the flick. The push is read back as velocity times mass, so it
 * has to be read before more frames run or stopAll clears it. The turn, goal and count flags are
 * static and shared with the match controller.
 */
#include "game/pitch/OpponentAI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/OpponentUnitController.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/UnitBuilder.h"
#include "tests/support/MatchFixture.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

// The goal lies at negative x, so the computer attacks to the left and a unit stands behind the
// ball when its x is the larger one.
constexpr Vec3 kGoal{-16.2f, -0.75f, -0.5f}; // the human side's goal centre
constexpr float kUnitWidth = 1.6f;
// The match's aim offsets are shares of the distance at which a unit touches the ball.
constexpr float kReach = 1.2f;

// The scene must hold an object of this name. EXPECT is used because gtest's ASSERT macros compile
// only in functions that return void, and this one returns a reference.
GameObject& object(const std::string& name) {
    GameObject* found = GameObject::find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

std::string computerUnit(int i) {
    return eng::cat("Opponent-Unit-", i);
}

// The push a body got, from its velocity right after an impulse.
Vec3 impulseOf(GameObject& unit) {
    // Velocity times mass equals the impulse only if the body was at rest before it and no drag
    // has acted since. That is why place() zeroes the velocity and the wait for the flick stops on
    // the very frame it happens.
    auto* body = unit.getComponent<eng::Rigidbody>();
    return body->velocity() * body->mass;
}

// The number the log gave last after `prefix`; NaN when there is none.
float logged(const std::string& prefix) {
    // NaN compares false with every number, so a missing log line makes the caller's EXPECT_NEAR
    // fail instead of passing on a leftover 0.
    float value = std::nanf("");
    for (const std::string& line : eng::Log::lines()) {
        if (auto at = line.find(prefix); at != std::string::npos) {
            // The loop does not stop at the first match, so a later line overwrites an earlier
            // one; stof reads the leading number and ignores the text after it.
            value = std::stof(line.substr(at + prefix.size()));
        }
    }
    return value;
}

// A flick is counted either as a pass or as a shot, never as both, so the sum is the number of
// flicks.
int computerFlicks() {
    return G::opponentPasses + G::opponentShoots;
}

} // namespace

// ---------------------------------------------------------------- choosing and aiming

// Bare units standing where a case puts them; no match runs.
class OpponentAIChoiceTest : public MatchFixture {
  protected:
    // The returned order is the order of the places, so an index in a case table points straight
    // at its unit.
    std::vector<GameObject*> team(const std::vector<Vec3>& places) {
        std::vector<GameObject*> units;
        for (size_t i = 0; i < places.size(); ++i) {
            units.push_back(GameObject::create(eng::cat("Unit-", i)));
            units.back()->transform().setPosition(places[i]);
        }
        return units;
    }
};

// A unit is a candidate when its x exceeds the ball's by more than 1.5, and the smallest distance
// wins. In the first case the distances are about 9, 4.1 and 6.3, so index 1 is expected.
TEST_F(OpponentAIChoiceTest, ShooterIsTheNearestUnitAtLeastOneAndAHalfBehindTheBall) {
    struct Case {
        const char* what;
        Vec3 ball;
        std::vector<Vec3> units;
        int shooter;
    };
    // The edges matter here: x 1.5 with the ball at 0 is out, while 3.51 with the ball at 2 is in
    // by 1.51. Three units at distance 5 give the last one, so a tie replaces the earlier pick. In
    // the last case the second unit is nearer (1500 against 2000), yet the first candidate is
    // expected because neither is within 1000.
    const Case cases[] = {
        {"nearest behind", {0, 0, -0.7f}, {{9, 0, -0.5f}, {4, 1, -0.5f}, {6, -2, -0.5f}}, 1},
        {"a nearer unit level with the ball does not count",
         {0, 0, -0.7f},
         {{1.5f, 0, -0.5f}, {5, 0, -0.5f}, {-1, 0, -0.5f}},
         1},
        {"just beyond 1.5 counts", {2, 3, -0.7f}, {{3.51f, 3, -0.5f}, {7, 3, -0.5f}}, 0},
        {"equal distances: the later one", {0, 0, -0.7f}, {{3, 4, -0.5f}, {5, 0, -0.5f}, {3, -4, -0.5f}}, 2},
        {"everything beyond 1000: the first candidate",
         {-2000, 0, -0.7f},
         {{0, 0, -0.5f}, {-500, 0, -0.5f}, {-2005, 0, -0.5f}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto units = team(c.units);
        EXPECT_EQ(OpponentAI::chooseShooter(units, c.ball), units[static_cast<size_t>(c.shooter)]);
    }
}

TEST_F(OpponentAIChoiceTest, WithNoUnitBehindTheBallTheShooterIsDrawnAtRandom) {
    // With the ball at x 0 none of these qualifies; the unit at 1.5 sits exactly on the limit and
    // is still out.
    auto units = team({{-3, 0, -0.5f}, {0, 2, -0.5f}, {1.5f, -1, -0.5f}, {-8, 4, -0.5f}});
    std::set<GameObject*> drawn;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        eng::Random::seed(seed);
        GameObject* shooter = OpponentAI::chooseShooter(units, {0, 0, -0.7f});
        ASSERT_NE(shooter, nullptr);
        drawn.insert(shooter);
        // Seeding again rewinds the generator, so the second call has to repeat the first draw.
        // This shows that the choice depends on nothing but the seed and the arguments.
        eng::Random::seed(seed);
        EXPECT_EQ(OpponentAI::chooseShooter(units, {0, 0, -0.7f}), shooter)
            << "the same seed draws the same unit";
    }
    EXPECT_EQ(drawn.size(), units.size()) << "every unit is drawn in 40 seeds";
    // An empty team has nothing to draw from and gives null, not an error.
    EXPECT_EQ(OpponentAI::chooseShooter({}, {0, 0, -0.7f}), nullptr);
}

TEST_F(OpponentAIChoiceTest, AimMovesOffTheBallsCentreAwayFromTheShooterTheFartherItStandsToTheSide) {
    const Vec3 ball{0, 0, -0.7f};
    struct Case {
        const char* what;
        Vec3 shooter;
        float aimY; // the aim point is the ball moved by this much across the pitch
    };
    const Case cases[] = {
        {"in line with ball and goal", {20, 1, -0.5f}, 0},
        {"level with the ball (0.5)", {1.6f, 0.5f, -0.5f}, 0},
        {"0.6 above", {1, 0.6f, -0.5f}, -kUnitWidth / 2.5f},
        {"1 above", {2, 1, -0.5f}, -kUnitWidth / 2.5f},
        {"1.5 below", {3, -1.5f, -0.5f}, kUnitWidth * 0.5f},
        {"2 below", {3, -2, -0.5f}, kUnitWidth * 0.5f},
        {"3 above", {3, 3, -0.5f}, -kUnitWidth / 1.6f},
        {"4 below", {3, -4, -0.5f}, kUnitWidth / 1.25f},
        {"8 above", {2, 8, -0.5f}, -kUnitWidth / 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 aim = OpponentAI::aimPoint(c.shooter, ball, kGoal, kUnitWidth);
        EXPECT_FLOAT_EQ(aim.x, ball.x);
        EXPECT_NEAR(aim.y, ball.y + c.aimY, 1e-6f);
    }
}

TEST_F(OpponentAIChoiceTest, AimLogsTheAngleAndTheSidewaysDistance) {
    eng::Log::clear();
    // the shooter stands 4 to the right of the ball and 4 above it: 45 degrees off a goal straight ahead
    OpponentAI::aimPoint({4, 4, -0.5f}, {0, 0, -0.7f}, {-1000, 0, -0.5f}, kUnitWidth);
    EXPECT_TRUE(eng::Log::contains("Y differential for shooter is: 4"));
    // The goal is 1000 away but not infinitely far: seen from the shooter it lies atan(4 / 1004),
    // about 0.23 degrees, off straight ahead. The tolerance of 0.3 leaves room for that.
    EXPECT_NEAR(logged("straightAngleDifferential: "), 45, 0.3f);
}

// ---------------------------------------------------------------- the match

class OpponentAITest : public MatchFixture {
  protected:
    // The component is looked up anew on each call, because loading a scene builds new objects and
    // a reference kept from the scene before would dangle.
    OpponentAI& ai() { return *GameObject::findWithTag("opponentAI")->getComponent<OpponentAI>(); }

    // Loads the match and lets the opening walks end; side 1 still has the turn.
    GlobalGameManager& startMatch(const std::string& scene = "Game-c#") {
        auto& controller = load(scene);
        // The opening walk takes about a second. Units placed before it ends would be moved on by
        // the walk.
        seconds(1.2);
        return controller;
    }

    static GameObject& place(const std::string& name, Vec3 at) {
        GameObject& unit = object(name);
        unit.transform().setPosition(at);
        // Leftover speed would add to the flick's impulse and falsify what impulseOf reads.
        unit.getComponent<eng::Rigidbody>()->setVelocity({});
        return unit;
    }

    // Every computer unit out of the way in front of the ball, at the bottom of the pitch.
    static void clearComputerSide() {
        for (int i = 0; i < 5; ++i) {
            // The x places are -6, -3.5, -1, 1.5 and 4. For a ball at x 6 they are all in front.
            // For a ball at the origin the last one is still behind it, but about 9.4 away, so a
            // unit placed nearer is chosen before it.
            place(computerUnit(i), {-6.0f + 2.5f * static_cast<float>(i), -8.5f, -0.5f});
        }
    }

    static GameObject& placeBall(Vec3 at) {
        GameObject& ball = *GameObject::findWithTag("ball");
        ball.transform().setPosition(at);
        ball.getComponent<eng::Rigidbody>()->setVelocity({});
        return ball;
    }

    // Runs frames until the computer flicks, at most `limit` seconds; the frame of the flick is the last
    // one run, so the flicked unit still moves with the bare impulse.
    GameObject* untilTheComputerFlicks(double limit) {
        // The log may still hold flicks of earlier matches in the same test, so a rise in the
        // count is awaited, not the mere presence of the line.
        const size_t before = eng::Log::count(" shot the ball with a power of ");
        // Frames are counted at 30 a second, so a limit of 2.2 s gives about 66 frames. Null after
        // the last one means that no flick came.
        for (int frame = 0; frame < static_cast<int>(limit * 30); ++frame) {
            frames(1);
            if (eng::Log::count(" shot the ball with a power of ") > before) {
                return ai().bestShooter;
            }
        }
        return nullptr;
    }

    // Hands the turn to the computer and waits for its flick, which comes 1 to 2 s later.
    GameObject* computerTurn(GlobalGameManager& controller) {
        controller.setNewRound(1);
        // The limit lies a little above the longest wait of 2 s, so a late flick is still caught.
        return untilTheComputerFlicks(2.2);
    }

    // Stops the flick from playing out, so no goal can come of it.
    static void stopAll() {
        // Call this after the push has been read, since it clears the velocity that impulseOf
        // needs.
        for (const char* tag : {"Opponent", "Player", "ball"}) {
            for (GameObject* moving : GameObject::findGameObjectsWithTag(tag)) {
                moving->getComponent<eng::Rigidbody>()->setVelocity({});
            }
        }
    }
};

TEST_F(OpponentAITest, LinesUpItsUnitsInTheTeamsColoursAndWalksIntoItsFormation) {
    // The stored team and formation have to be written before load(), which is when the computer
    // side takes them over.
    PlayerPrefs::setInt(prefkeys::OpponentFlag, 7);
    PlayerPrefs::setInt(prefkeys::OpponentFormation, 3);
    load();
    OpponentAI& lineUp = ai();
    EXPECT_EQ(OpponentAI::opponentFlag, 7);
    EXPECT_EQ(lineUp.opponentFormation, 3);
    ASSERT_EQ(OpponentAI::myTeam.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        GameObject& unit = *OpponentAI::myTeam[static_cast<size_t>(i)];
        EXPECT_EQ(unit.name(), computerUnit(i));
        // unitIndex counts from 1, while the object name and the place in myTeam count from 0.
        EXPECT_EQ(unit.getComponent<OpponentUnitController>()->unitIndex, i + 1);
        EXPECT_EQ(unit.getComponent<eng::MeshRenderer>()->material.texture,
                  scenes::flagMaterials()[7].texture);
    }

    frames(1);
    EXPECT_FALSE(lineUp.canChangeFormation) << "the opening walk runs";
    // Colliders are off for the length of a walk and come back on when it ends.
    EXPECT_FALSE(OpponentAI::myTeam[2]->getComponent<eng::SphereCollider>()->enabled);
    seconds(1.1);
    EXPECT_TRUE(lineUp.canChangeFormation);
    for (int i = 0; i < 5; ++i) {
        GameObject& unit = *OpponentAI::myTeam[static_cast<size_t>(i)];
        const Vec3 place = FormationManager::getPositionInFormation(3, i);
        // Formation places are mirrored for the computer: x changes sign and y stays, so both
        // sides can share one table.
        EXPECT_NEAR(unit.transform().position().x, -place.x, 1e-4f) << unit.name();
        EXPECT_NEAR(unit.transform().position().y, place.y, 1e-4f) << unit.name();
        EXPECT_TRUE(unit.getComponent<eng::SphereCollider>()->enabled);
    }
}

TEST_F(OpponentAITest, WalksToAFormationAfterAGoalAndToThePenaltySpotAlone) {
    auto& controller = startMatch();
    OpponentAI& lineUp = ai();
    controller.startRoutine(lineUp.changeFormation(2, 0.6f));
    GameObject& striker = *OpponentAI::myTeam[4];
    const float strikerX = -FormationManager::getPositionInFormation(2, 4).x;
    seconds(1);
    // After 1 s at speed 0.6 the walk is at 60 percent, so the striker must still be short of its
    // place. The next 0.75 s bring the total to 1.75 s, just past the 1.67 s needed.
    EXPECT_GT(std::abs(striker.transform().position().x - strikerX), 0.05f)
        << "at speed 0.6 the walk takes 1.67 s";
    EXPECT_FALSE(striker.getComponent<eng::SphereCollider>()->enabled);
    seconds(0.75);
    EXPECT_TRUE(lineUp.canChangeFormation);
    EXPECT_TRUE(striker.getComponent<eng::SphereCollider>()->enabled);
    for (int i = 0; i < 5; ++i) {
        const Vec3 place = FormationManager::getPositionInFormation(2, i);
        EXPECT_NEAR(OpponentAI::myTeam[static_cast<size_t>(i)]->transform().position().x, -place.x, 1e-4f);
        EXPECT_NEAR(OpponentAI::myTeam[static_cast<size_t>(i)]->transform().position().y, place.y, 1e-4f);
    }

    const Vec3 second = OpponentAI::myTeam[1]->transform().position();
    controller.startRoutine(lineUp.goToPosition(OpponentAI::myTeam, {3, 2, 0}, 1));
    seconds(1.1);
    EXPECT_TRUE(eng::Log::contains("Opponent-Unit-0 position is fixed."));
    const Vec3 keeper = OpponentAI::myTeam[0]->transform().position();
    EXPECT_NEAR(keeper.x, 3, 1e-4f);
    EXPECT_NEAR(keeper.y, 2, 1e-4f);
    EXPECT_FLOAT_EQ(keeper.z, -0.5f) << "the depth never changes";
    // goToPosition gets the whole team but moves its first unit alone. The comparison is exact
    // because the second unit must not move at all.
    EXPECT_EQ(OpponentAI::myTeam[1]->transform().position(), second);
}

TEST_F(OpponentAITest, MissingTeamKeyDressesTeamOneWhileSpecialModelsAreLookedUpForTeamZero) {
    load();
    // Without the key the team id is 0, yet the texture is that of entry 1. The two lookups fall
    // back differently, and both results are pinned here.
    EXPECT_EQ(OpponentAI::opponentFlag, 0);
    for (GameObject* unit : OpponentAI::myTeam) {
        EXPECT_EQ(unit->getComponent<eng::MeshRenderer>()->material.texture,
                  scenes::flagMaterials()[1].texture);
        EXPECT_EQ(unit->transform().find("CustomPlayerModel"), nullptr);
    }

    PlayerPrefs::setInt(prefkeys::OpponentFlag, 38); // a keeper and a captain of their own
    load();
    for (int i = 0; i < 5; ++i) {
        GameObject& unit = *OpponentAI::myTeam[static_cast<size_t>(i)];
        auto* controller = unit.getComponent<OpponentUnitController>();
        const bool special = i == 0 || i == 4;
        EXPECT_EQ(controller->modelObject->name(), special ? "CustomPlayerModel" : "Figure") << unit.name();
        EXPECT_EQ(controller->modelObject->transform().parent(), &unit.transform());
        // The built-in figure stays in the unit as an inactive child when a model of its own
        // replaces it, so a lookup by name still finds it.
        EXPECT_EQ(unit.transform().find("Figure")->gameObject().activeSelf(), !special);
    }
}

TEST_F(OpponentAITest, TeamIdOutsideTheLooksKeepsTheUnitsAsBuiltWithAWarning) {
    PlayerPrefs::setInt(prefkeys::OpponentFlag, 99);
    load();
    EXPECT_TRUE(eng::Log::contains("availableFlags has no entry for team 99"));
    EXPECT_TRUE(eng::Log::contains("availableUniforms has no entry for team 99"));
    ASSERT_EQ(OpponentAI::myTeam.size(), 5u);
    for (GameObject* unit : OpponentAI::myTeam) {
        EXPECT_NE(unit->getComponent<eng::MeshRenderer>()->material.texture, nullptr) << unit->name();
    }
    seconds(1.2);
    EXPECT_TRUE(ai().canChangeFormation) << "the match goes on";
}

TEST_F(OpponentAITest, FlickStrengthFollowsThePowerOfTheTeamUnderPlayer2FlagAndIsCounted) {
    struct Case {
        const char* what;
        int team;    // stored under "Player2Flag"
        int powerUp; // bought power levels of that team
        float shootPower;
        float applied; // before the reduction
        float flick;
        bool shot;
    };
    // The applied power is shootPower x (1 + power / 25): 40 x 1.2 = 48, 40 x 1.04 = 41.6 and 40 x
    // 1.4 = 56. Above 40 it is multiplied by 0.82, giving 39.36, 34.112 and 45.92, while 38 x 1.04
    // = 39.52 stays as it is. So a slightly weaker input can give the stronger flick.
    const Case cases[] = {
        {"power 5: 40 x 1.2, reduced", 7, 0, 40, 48, 39.36f, true},
        {"power 1: reduced", 16, 0, 40, 41.6f, 34.112f, true},
        {"power 10 with bought levels", 16, 9, 40, 56, 45.92f, true},
        {"just under 40: kept", 16, 0, 38, 39.52f, 39.52f, true},
        {"a soft flick is a pass", 16, 0, 20, 20.8f, 20.8f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::setInt(prefkeys::Player2Flag, c.team);
        PlayerPrefs::setInt(prefkeys::OpponentFlag, 5); // the computer's looks play no part in its power
        PlayerPrefs::setInt(prefkeys::teamPowerUp(c.team), c.powerUp);
        auto& controller = startMatch();
        ai().shootPower = c.shootPower;
        placeBall({0, 0, -0.7f});
        GameObject* shooter = computerTurn(controller);
        ASSERT_NE(shooter, nullptr);
        EXPECT_NEAR(impulseOf(*shooter).length(), c.flick, 1e-3f);
        EXPECT_NEAR(logged("NEW Opponent appliedPower: "), c.applied, 1e-3f);
        EXPECT_NEAR(logged(shooter->name() + " shot the ball with a power of "), c.flick, 1e-3f);
        // Each case expects a count of 1, not a running total, so the counters have to start at 0
        // with each loaded match.
        EXPECT_EQ(G::opponentShoots, c.shot ? 1 : 0);
        EXPECT_EQ(G::opponentPasses, c.shot ? 0 : 1);
        EXPECT_EQ(G::playerPasses + G::playerShoots, 0);
        PlayerPrefs::deleteKey(prefkeys::teamPowerUp(c.team));
    }
}

TEST_F(OpponentAITest, NearestUnitBehindTheBallFlicksAtItsAimPointAndHandsTheTurnBack) {
    auto& controller = startMatch();
    clearComputerSide();
    const Vec3 ball = placeBall({0, 0, -0.7f}).transform().position();
    place(computerUnit(1), {6, 1, -0.5f});
    // This unit is about 4.2 from the ball and the other one about 6.1. Both are behind the ball,
    // so the choice rests on distance alone.
    GameObject& unit = place(computerUnit(3), {3, 3, -0.5f});
    const Vec3 shooterAt = unit.transform().position();
    GameObject& ring = *unit.getComponent<OpponentUnitController>()->selectionCircle;
    EXPECT_FALSE(ring.activeSelf()) << "side 1's turn";
    controller.setNewRound(1);
    frames(1);
    EXPECT_TRUE(ring.activeSelf()) << "the computer's turn";

    GameObject* shooter = untilTheComputerFlicks(2.2);
    ASSERT_EQ(shooter, &unit);
    // Standing 3 above the ball shifts the aim by 1.2 / 1.6 = 0.75 downwards. From (3, 3) to (0,
    // -0.75) the direction is (-3, -3.75), or about (-0.625, -0.781) as a unit vector.
    const Vec3 aim{ball.x, ball.y - kReach / 1.6f, 0};
    const Vec3 expected = Vec3{aim.x - shooterAt.x, aim.y - shooterAt.y, 0}.normalized();
    const Vec3 push = impulseOf(*shooter).normalized();
    EXPECT_NEAR(push.x, expected.x, 1e-4f);
    EXPECT_NEAR(push.y, expected.y, 1e-4f);
    // Comparing the slopes leaves the length of directionToTarget open; the push checked above
    // already settles which way it points.
    EXPECT_NEAR(ai().directionToTarget.y / ai().directionToTarget.x, expected.y / expected.x, 1e-4f);
    stopAll();
    frames(1);
    EXPECT_FALSE(ring.activeSelf()) << "the rings go out as the computer flicks";

    EXPECT_TRUE(G::shootHappened) << "the post-flick sequence holds the turn";
    EXPECT_TRUE(G::opponentsTurn);
    // The turn comes back after the post-flick sequence of about 5 s, not at the flick itself.
    seconds(5.1);
    EXPECT_EQ(G::round, 1);
    EXPECT_TRUE(G::playersTurn);
    EXPECT_FALSE(G::opponentsTurn);
}

TEST_F(OpponentAITest, WithEveryUnitInFrontOfTheBallSomeUnitStillFlicksTowardsIt) {
    for (std::uint64_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        auto& controller = startMatch();
        // Seeding after the load keeps random draws made while loading from shifting the choice of
        // the unit.
        eng::Random::seed(seed);
        clearComputerSide();
        const Vec3 ball = placeBall({6, 0, -0.7f}).transform().position();
        GameObject* shooter = computerTurn(controller);
        ASSERT_NE(shooter, nullptr);
        const Vec3 from = shooter->transform().position();
        const Vec3 push = impulseOf(*shooter);
        // The dot product over both lengths is the cosine of the angle, and 0.95 is about 18
        // degrees. The aim shift is at most 1.2 / 1.25 = 0.96, and the nearest unit is about 8.7
        // away, so the shift turns the push by less than 7 degrees.
        EXPECT_GT(Vec3::dot(push, ball - from), 0.95f * push.length() * (ball - from).length())
            << "within about 18 degrees of the ball's centre";
        // 32.8 is 40 x 0.82, so the expected push is 40 x 1.08 = 43.2 after the reduction, or
        // 35.424.
        EXPECT_NEAR(push.length(), 32.8f * (2.0f / 25 + 1), 1e-3f) << "team 0 has power 2";
    }
}

TEST_F(OpponentAITest, FlicksOncePerTurnAndNotAtAllOnceTheTurnIsClosed) {
    struct Case {
        const char* what;
        void (*duringTheWait)();
        int flicks;
    };
    const Case cases[] = {
        {"nothing happens", [] {}, 1},
        {"a goal is celebrated", [] { G::goalHappened = true; }, 0},
        {"the match ends", [] { G::gameIsFinished = true; }, 0},
        {"the turn passes back", [] { G::opponentsTurn = false; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& controller = startMatch();
        eng::Log::clear();
        controller.setNewRound(1);
        frames(1);
        EXPECT_FALSE(OpponentAI::opponentCanShoot) << "the turn's flick has started";
        // The change comes after the flick has started but before its wait of 1 to 2 s is over, so
        // the conditions have to be checked again when the wait ends, not just at the start.
        c.duringTheWait();
        // 4 s outlast the wait but not the post-flick sequence, so a second flick seen here would
        // belong to the same turn.
        seconds(4);
        EXPECT_EQ(computerFlicks(), c.flicks);
        EXPECT_EQ(eng::Log::count(" shot the ball with a power of "), static_cast<size_t>(c.flicks));
        // These flags are static and outlive the scene, so they are cleared before the next case
        // loads its match.
        G::goalHappened = G::gameIsFinished = false;
    }
}

TEST_F(OpponentAITest, WaitsForItsOwnTurnAndForTheMatchControllersGo) {
    auto& controller = startMatch();
    seconds(2); // side 1's turn
    EXPECT_EQ(computerFlicks(), 0);
    controller.setNewRound(1);
    // This has to follow setNewRound, which opens the flick, and come before the next frame, which
    // would start it.
    OpponentAI::opponentCanShoot = false;
    seconds(3);
    EXPECT_EQ(computerFlicks(), 0) << "only the match controller opens the computer's flick";
}

TEST_F(OpponentAITest, PenaltyKickerShootsAtARandomSideOfTheBallWithoutTeamPower) {
    PlayerPrefs::setInt(prefkeys::Player2Flag, 16);
    PlayerPrefs::setInt(prefkeys::teamPowerUp(16), 9); // power 10 would make a match flick 45.92
    std::set<bool> sides;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        auto& controller = load("Penalty-c#");
        frames(1);
        EXPECT_TRUE(ai().canChangeFormation) << "only the opening formation walk closes it";
        seconds(1.1);
        // side 1 kicks first, so the computer's first unit keeps goal
        EXPECT_NEAR(OpponentAI::myTeam[0]->transform().position().x, G::penaltyKickGKPosition.x, 1e-4f);

        eng::Random::seed(seed);
        const Vec3 ball = placeBall(G::penaltyKickBallPosition).transform().position();
        const Vec3 kickerAt = place(computerUnit(0), G::penaltyKickStartPosition).transform().position();
        place("PlayerUnit-1", {-10, -6, -0.5f}); // side 1's kicker, off the spot
        controller.setNewRound(1);
        // 3.9 s stay just under the shortest wait of 4 s. The 3.7 s allowed below bring the total
        // to 7.6 s, just over the longest wait of 7.5 s.
        seconds(3.9);
        EXPECT_EQ(computerFlicks(), 0) << "a penalty kick waits 4 to 7.5 s";
        GameObject* kicker = untilTheComputerFlicks(3.7);
        ASSERT_EQ(kicker, &object(computerUnit(0)));
        const Vec3 push = impulseOf(*kicker);
        // A flat 38 shows that neither the team's power nor the reduction enters a penalty kick.
        EXPECT_NEAR(push.length(), 38, 1e-3f);
        // where the flick's line crosses the ball's x: off the centre by the width over 2 to 4.5
        const float offset = kickerAt.y + push.y / push.x * (ball.x - kickerAt.x) - ball.y;
        // With width 1.6 the offset lies between 1.6 / 4.5 = 0.356 and 1.6 / 2 = 0.8, so a kick
        // never goes at the dead centre. The small slack covers rounding.
        EXPECT_GE(std::abs(offset), kUnitWidth / 4.5f - 1e-4f);
        EXPECT_LE(std::abs(offset), kUnitWidth / 2 + 1e-4f);
        sides.insert(offset > 0);
    }
    EXPECT_EQ(sides.size(), 2u) << "both sides of the ball are aimed at";
}
