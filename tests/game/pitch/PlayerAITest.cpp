/*
 * Loads whole match scenes and checks how PlayerAI picks, dresses and places both teams, and how
 * it answers messages from the other device. Each test writes its preferences first, then loads
 * the scene and steps time, because the line-up is made when the match starts and the walk into
 * formation takes about a second. Flags, formations and team lists are static members of PlayerAI,
 * so they outlive a scene and are read here without an instance. The online tests put a scripted
 * remote in the same room, whose properties and events stand in for a second player.
 */
#include "game/pitch/PlayerAI.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Animator.h"
#include "game/pitch/CppController.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/playerController.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/UnitBuilder.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/support/MatchFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using eng::GameObject;
using eng::PlayerPrefs;
using eng::Vec3;
using G = GlobalGameManager;

namespace {

// The name must exist in the scene. The expectation puts a missing name into the test output but
// does not end the function, since a gtest ASSERT needs a void return type.
GameObject& unit(const std::string& name) {
    GameObject* found = GameObject::find(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

// Returns the texture's address, so comparing two results checks that they share one texture
// object, not that their pixels look alike.
const eng::Texture* discPicture(GameObject& unit) {
    return unit.getComponent<eng::MeshRenderer>()->material.texture.get();
}

// Indexes the material table directly, so teamId must already be a valid team.
const eng::Texture* flagPicture(int teamId) {
    return scenes::flagMaterials()[static_cast<size_t>(teamId)].texture.get();
}

// The shirt is reached through the child path Kit, then Torso, below the controller's uniformBody.
// Renaming either child in the figure breaks this lookup.
const eng::Texture* shirtPicture(GameObject& unit) {
    auto* body = unit.getComponent<playerController>()->uniformBody;
    return body->transform()
        .find("Kit")
        ->find("Torso")
        ->gameObject()
        .getComponent<eng::Renderer>()
        ->material.texture.get();
}

// Names of the team's units in line-up order.
std::vector<std::string> names(const std::vector<GameObject*>& team) {
    // Keeps the order of the list, so a comparison also fails when the right units stand in the
    // wrong order.
    std::vector<std::string> out;
    for (auto* member : team) {
        out.push_back(member->name());
    }
    return out;
}

// The collider doubles as a sign of the walk: the tests expect it off while a unit walks and on
// again once it has arrived.
bool collides(GameObject& unit) {
    return unit.getComponent<eng::SphereCollider>()->enabled;
}

// Every unit of the team stands on its place of the formation, mirrored in x for side -1.
void expectInFormation(const std::vector<GameObject*>& team, int formation, float side) {
    // A failed ASSERT leaves only this helper, not the test that called it. It comes first because
    // the index is used as a place in the formation.
    ASSERT_EQ(team.size(), 5u);
    for (size_t i = 0; i < team.size(); ++i) {
        // With side -1 a place at x = -5 is expected at x = 5, while y stays as it is. z is not
        // compared.
        const Vec3 place = FormationManager::getPositionInFormation(formation, static_cast<int>(i));
        const Vec3 at = team[i]->transform().position();
        EXPECT_NEAR(at.x, side * place.x, 1e-3f) << team[i]->name();
        EXPECT_NEAR(at.y, place.y, 1e-3f) << team[i]->name();
    }
}

} // namespace

// Adds two shortcuts to the match fixture, which supplies load(), frames() and seconds().
class PlayerAITest : public MatchFixture {
  protected:
    // Works only after load() has built the scene. Ask again after another load instead of keeping
    // the old reference.
    PlayerAI& lineUp() { return *GameObject::findWithTag("playerAI")->getComponent<PlayerAI>(); }

    // The tests use 0 for a match against the computer, 1 for two players on one device and 3 for
    // an online match. Set it before load(), since the line-up depends on it.
    void setMode(int mode) { PlayerPrefs::setInt(prefkeys::GameMode, mode); }
};

TEST_F(PlayerAITest, TwoPlayersAreNamedDressedAndWalkedIntoTheirFormations) {
    setMode(1);
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 5);
    PlayerPrefs::setInt(prefkeys::PlayerFormation, 3);
    PlayerPrefs::setInt(prefkeys::Player2Flag, 7);
    PlayerPrefs::setInt(prefkeys::Player2Formation, 4);
    load();
    // One frame is enough for names, flags and shirts to be set and for the walk to begin, but not
    // for it to end.
    frames(1);
    auto& ai = lineUp();
    EXPECT_EQ(PlayerAI::playerFlag, 5);
    EXPECT_EQ(PlayerAI::playerFormation, 3);
    EXPECT_EQ(PlayerAI::player2Flag, 7);
    EXPECT_EQ(PlayerAI::player2Formation, 4);
    // Names count from 1 in line-up order, so list entry 0 is PlayerUnit-1.
    EXPECT_EQ(names(PlayerAI::playerTeam),
              (std::vector<std::string>{"PlayerUnit-1", "PlayerUnit-2", "PlayerUnit-3", "PlayerUnit-4",
                                        "PlayerUnit-5"}));
    EXPECT_EQ(names(PlayerAI::player2Team),
              (std::vector<std::string>{"Player2Unit-1", "Player2Unit-2", "Player2Unit-3", "Player2Unit-4",
                                        "Player2Unit-5"}));
    for (int i = 0; i < 5; ++i) {
        GameObject& own = *PlayerAI::playerTeam[static_cast<size_t>(i)];
        GameObject& other = *PlayerAI::player2Team[static_cast<size_t>(i)];
        // unitIndex counts from 1 like the name, while the list counts from 0: entry 4 has
        // unitIndex 5.
        EXPECT_EQ(own.getComponent<playerController>()->unitIndex, i + 1);
        EXPECT_EQ(discPicture(own), flagPicture(5));
        EXPECT_EQ(discPicture(other), flagPicture(7));
        EXPECT_EQ(shirtPicture(own), scenes::uniformMaterials()[5].texture.get());
        EXPECT_EQ(shirtPicture(other), scenes::uniformMaterials()[7].texture.get());
        // Collision is off during the walk, so units can pass through each other on the way to
        // their places.
        EXPECT_FALSE(collides(own));
        EXPECT_FALSE(collides(other));
    }
    EXPECT_FALSE(ai.canChangeFormation) << "the opening walk runs";

    // Slightly longer than the walk, so both teams have arrived and the formation may be changed
    // again.
    seconds(1.1);
    EXPECT_TRUE(ai.canChangeFormation);
    expectInFormation(PlayerAI::playerTeam, 3, 1);
    // The second team uses the same formation table with x mirrored, which puts it on the other
    // half.
    expectInFormation(PlayerAI::player2Team, 4, -1);
    for (auto* member : PlayerAI::playerTeam) {
        EXPECT_TRUE(collides(*member)) << member->name();
    }
}

TEST_F(PlayerAITest, AgainstTheComputerOnlyPlayerOneIsLinedUp) {
    setMode(0);
    PlayerPrefs::setInt(prefkeys::PlayerFormation, 1);
    // The list is static and would survive into this match. A null entry makes the check for an
    // empty list below prove that the line-up clears it, even when there is no second team to fill
    // it.
    PlayerAI::player2Team = {nullptr}; // what a previous match may have left behind
    auto& controller = load();
    ASSERT_EQ(controller.player2Team.size(), 5u); // switched off by the match controller
    // Taken from the match controller's list, because PlayerAI's own list is expected to end up
    // empty.
    GameObject& secondTeamUnit = *controller.player2Team[2];
    // Name and position are noted before any time passes, to show later that the unused unit was
    // neither renamed nor moved.
    const std::string name = secondTeamUnit.name();
    const Vec3 start = secondTeamUnit.transform().position();
    seconds(1.2);
    expectInFormation(PlayerAI::playerTeam, 1, 1);
    EXPECT_TRUE(PlayerAI::player2Team.empty());
    EXPECT_FALSE(secondTeamUnit.activeSelf());
    EXPECT_EQ(secondTeamUnit.name(), name);
    EXPECT_EQ(secondTeamUnit.transform().position(), start);
}

TEST_F(PlayerAITest, MissingKeysLineUpTeamZeroAgainstTeamOneInTheFirstFormation) {
    setMode(1);
    // This test writes no flag or formation, so the defaults apply. They differ between the sides,
    // 0 and 1, which keeps the two teams distinguishable.
    load();
    seconds(1.2);
    EXPECT_EQ(PlayerAI::playerFlag, 0);
    EXPECT_EQ(PlayerAI::player2Flag, 1);
    expectInFormation(PlayerAI::playerTeam, 0, 1);
    expectInFormation(PlayerAI::player2Team, 0, -1);
    EXPECT_EQ(discPicture(unit("Player2Unit-1")), flagPicture(1));
}

TEST_F(PlayerAITest, IdsOutsideTheirTablesFallBackWithAWarning) {
    // The first row of fields is what the preferences hold, the second what PlayerAI must end up
    // with.
    struct Case {
        int playerFlag, playerFormation, player2Flag, player2Formation;
        int expectedFlag, expectedFormation, expected2Flag, expected2Formation;
    };
    // Team 46 and formation 5 are the first values past their tables, and 45 and 4 the last valid
    // ones. A bad team becomes 0 for player one but 1 for player two, and a bad formation becomes
    // 0 for either: 46, 5, 46, 5 turns into 0, 0, 1, 0. The extreme integers show that the range
    // check comes before any indexing.
    const Case cases[] = {
        {46, 5, 46, 5, 0, 0, 1, 0},
        {-1, -2, -7, -1, 0, 0, 1, 0},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 100000, 99, 0, 0, 1, 0},
        {45, 4, 0, 0, 45, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerFlag);
        // Without this, a warning from an earlier row would still be found in the log and the last
        // row, which must not warn, would fail.
        eng::Log::clear();
        setMode(1);
        PlayerPrefs::setInt(prefkeys::PlayerFlag, c.playerFlag);
        PlayerPrefs::setInt(prefkeys::PlayerFormation, c.playerFormation);
        PlayerPrefs::setInt(prefkeys::Player2Flag, c.player2Flag);
        PlayerPrefs::setInt(prefkeys::Player2Formation, c.player2Formation);
        load();
        seconds(1.2);
        EXPECT_EQ(PlayerAI::playerFlag, c.expectedFlag);
        EXPECT_EQ(PlayerAI::playerFormation, c.expectedFormation);
        EXPECT_EQ(PlayerAI::player2Flag, c.expected2Flag);
        EXPECT_EQ(PlayerAI::player2Formation, c.expected2Formation);
        // The stored number could be right while the unit wears another flag, so the picture is
        // compared as well.
        EXPECT_EQ(discPicture(unit("PlayerUnit-2")), flagPicture(c.expectedFlag));
        EXPECT_EQ(discPicture(unit("Player2Unit-2")), flagPicture(c.expected2Flag));
        expectInFormation(PlayerAI::playerTeam, c.expectedFormation, 1);
        expectInFormation(PlayerAI::player2Team, c.expected2Formation, -1);
        // Player one's flag speaks for all four values, because in each row either all are out of
        // range or none is. A mixed row would need a separate flag for each expectation.
        const bool bad = c.playerFlag != c.expectedFlag;
        EXPECT_EQ(eng::Log::contains(eng::cat("\"PlayerFlag\" names team ", c.playerFlag,
                                              ", which is not in the team table; using team 0")),
                  bad);
        // Must be absent for the last row, where formation 0 is a valid choice and not a fallback.
        EXPECT_EQ(eng::Log::contains(eng::cat("\"Player2Formation\" names formation ", c.player2Formation,
                                              ", which is not in the formation table; using formation 0")),
                  bad);
    }
}

TEST_F(PlayerAITest, ReloadingPlayerTwoRedressesTheDiscsAndWalksThemToTheNewFormation) {
    setMode(1);
    load();
    seconds(1.2);
    auto& ai = lineUp();
    // No frame passes between this call and the checks below, so the new ids, the disc pictures
    // and the switched-off colliders must all be in place when the call returns. Only the walk
    // takes time.
    ai.reloadPlayer2Team(9, 2);
    EXPECT_EQ(PlayerAI::player2Flag, 9);
    EXPECT_EQ(PlayerAI::player2Formation, 2);
    for (auto* member : PlayerAI::player2Team) {
        EXPECT_EQ(discPicture(*member), flagPicture(9)) << member->name();
        EXPECT_FALSE(collides(*member));
    }
    seconds(1.1);
    expectInFormation(PlayerAI::player2Team, 2, -1);
    // Player one has to stay in formation 0, since the reload concerns the second team alone.
    expectInFormation(PlayerAI::playerTeam, 0, 1);

    // The arguments get the same range check as the preferences: team -4 becomes 1 and formation
    // 77 becomes 0.
    ai.reloadPlayer2Team(-4, 77);
    EXPECT_EQ(PlayerAI::player2Flag, 1);
    EXPECT_EQ(PlayerAI::player2Formation, 0);
    EXPECT_TRUE(
        eng::Log::contains("reloadPlayer2Team names team -4, which is not in the team table; using team 1"));
    seconds(1.1);
    expectInFormation(PlayerAI::player2Team, 0, -1);
}

TEST_F(PlayerAITest, GoToPositionWithTheWholeTeamMovesOnlyTheGoalkeeper) {
    setMode(1);
    load();
    seconds(1.2);
    auto& ai = lineUp();
    // Noted before the walk, to be compared exactly afterwards.
    const Vec3 second = unit("PlayerUnit-2").transform().position();
    // The whole list is passed, yet only its first entry may move. goToPosition returns a routine,
    // which does nothing for the team until startRoutine runs it.
    ai.startRoutine(ai.goToPosition(PlayerAI::playerTeam, {3, 6, -0.5f}, 1));
    EXPECT_TRUE(eng::Log::contains("PlayerUnit-1 position is fixed."));
    seconds(1.1);
    // Walked positions are compared with a small tolerance, as they are the result of a movement
    // over several frames.
    EXPECT_NEAR(unit("PlayerUnit-1").transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(unit("PlayerUnit-1").transform().position().y, 6, 1e-3f);
    // Exact equality, because this unit must not have moved at all.
    EXPECT_EQ(unit("PlayerUnit-2").transform().position(), second);
}

TEST_F(PlayerAITest, PenaltyShootOutWalksEachSidesUnitToItsSpot) {
    setMode(1);
    // The shoot-out needs both this preference and the penalty scene loaded below.
    PlayerPrefs::setInt(prefkeys::IsPenalty, 1);
    load("Penalty-c#");
    frames(1);
    // Both messages are expected after the first frame, which shows that one walk has been started
    // for each side.
    EXPECT_TRUE(eng::Log::contains("PlayerUnit-1 position is fixed."));
    EXPECT_TRUE(eng::Log::contains("Player2Unit-1 position is fixed."));
    seconds(1.0); // the walks have just ended; the ball may stand in the way once collision returns
    // Read once at the end of the walks, so the four checks below judge the same moment.
    const Vec3 kicker = unit("PlayerUnit-1").transform().position();
    const Vec3 keeper = unit("Player2Unit-1").transform().position();
    EXPECT_NEAR(kicker.x, G::playerDestination.x, 1e-3f);
    EXPECT_NEAR(kicker.y, G::playerDestination.y, 1e-3f);
    // The second side's unit goes to AIDestination even though two people play in this mode.
    EXPECT_NEAR(keeper.x, G::AIDestination.x, 1e-3f);
    EXPECT_NEAR(keeper.y, G::AIDestination.y, 1e-3f);
}

TEST_F(PlayerAITest, SpecialModelsReplaceTheFiguresOfTheirPlacesOnly) {
    setMode(0);
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 38); // a keeper at place 0 and a captain at place 4
    load();
    // Fetched before the first frame, because the models are put in place during that frame and
    // the list can still be extended until then.
    auto& ai = lineUp();
    // a model naming a place the team does not have is left out
    auto* stray = scenes::buildFigure("SpecialUnit-Keeper", {});
    // The team matches the chosen flag, so the place is the only reason to leave this model out.
    // Places run from 0 to 4, which makes 5 the first one that does not exist.
    stray->addComponent<CppController>()->teamIndex = 38;
    stray->getComponent<CppController>()->unitPosition = 5;
    stray->setActive(false);
    ai.customUnitPrefabs.push_back(stray);
    frames(1);
    EXPECT_TRUE(eng::Log::contains(
        "Special model SpecialUnit-Keeper replaces line-up place 5 of a team of 5; left out"));
    for (int i = 1; i <= 5; ++i) {
        GameObject& member = unit(eng::cat("PlayerUnit-", i));
        auto* control = member.getComponent<playerController>();
        // Place 0 is PlayerUnit-1 and place 4 is PlayerUnit-5, since names count one higher than
        // places.
        const bool special = i == 1 || i == 5;
        SCOPED_TRACE(member.name());
        EXPECT_EQ(control->modelObject->name(), special ? "CustomPlayerModel" : "Figure");
        EXPECT_EQ(control->modelObject->transform().parent(), &member.transform());
        // The controller has to drive the animator of the model now shown. With the old one it
        // would animate a figure that is switched off.
        EXPECT_EQ(control->animator, control->modelObject->getComponent<eng::Animator>());
        // The ordinary figure stays below the unit and is only switched off.
        EXPECT_EQ(member.transform().find("Figure")->gameObject().activeSelf(), !special);
        EXPECT_EQ(discPicture(member), flagPicture(38)) << "the disc keeps the team's flag";
    }
    // The place stored on the model tells the keeper from the captain, so this catches the two
    // being swapped.
    auto* keeper = unit("PlayerUnit-1").getComponent<playerController>()->modelObject;
    EXPECT_EQ(keeper->getComponent<CppController>()->unitPosition, 0);
    // A special model takes over position and scale from the figure it replaces. The figure of a
    // unit without one serves as the reference.
    const auto& figure = unit("PlayerUnit-2").transform().find("Figure");
    EXPECT_EQ(keeper->transform().localPosition(), figure->localPosition());
    EXPECT_EQ(keeper->transform().localScale(), figure->localScale());
}

// An online match against the realtime service's scripted other device.
class PlayerAIOnlineTest : public PlayerAITest {
  protected:
    // The base fixture goes first, since going online and writing preferences build on it. Flag 4
    // and formation 1 are the own player's choice in each online test.
    void SetUp() override {
        PlayerAITest::SetUp();
        goOnline();
        setMode(3);
        PlayerPrefs::setInt(prefkeys::PlayerFlag, 4);
        PlayerPrefs::setInt(prefkeys::PlayerFormation, 1);
    }

    // The own device creates the room and the remote joins it. Draining the queue in between
    // completes the creation, so that there is a room to join. The remote's properties are set
    // before it joins and before load(), so the line-up finds them.
    void startAsServer(RealtimeTable remoteProperties) {
        realtime_->createRoom(2);
        eng::ServiceQueue::drain();
        remote().setPlayerProperties(remoteProperties);
        ASSERT_TRUE(remote().joinRandomRoom());
        eng::ServiceQueue::drain();
        load();
    }

    // The reverse order: the remote hosts first, then the own device joins and is therefore the
    // guest.
    void startAsClient(RealtimeTable remoteProperties) {
        remote().setPlayerProperties(remoteProperties);
        remote().hostRoom();
        realtime_->joinRandomRoom();
        eng::ServiceQueue::drain();
        load();
    }

    ScriptedRemote& remote() { return realtime_->remote(); }
};

TEST_F(PlayerAIOnlineTest, OnTheServerTheOwnTeamStandsLeftAndTheGuestsTeamRight) {
    // Properties travel as 32-bit integers under the keys Flag and Formation.
    startAsServer({{"Flag", RealtimeValue(int32_t{12})}, {"Formation", RealtimeValue(int32_t{3})}});
    seconds(1.2);
    EXPECT_EQ(PlayerAI::player2Flag, 12);
    EXPECT_EQ(PlayerAI::player2Formation, 3);
    expectInFormation(PlayerAI::playerTeam, 1, 1);
    expectInFormation(PlayerAI::player2Team, 3, -1);
    EXPECT_EQ(discPicture(unit("Player2Unit-4")), flagPicture(12));
    // The own flag still comes from the local preference set in SetUp.
    EXPECT_EQ(discPicture(unit("PlayerUnit-4")), flagPicture(4));
}

TEST_F(PlayerAIOnlineTest, OnTheGuestTheHostsTeamStandsLeftAndTheOwnTeamRight) {
    startAsClient({{"Flag", RealtimeValue(int32_t{20})}, {"Formation", RealtimeValue(int32_t{2})}});
    seconds(1.2);
    EXPECT_EQ(PlayerAI::player2Flag, 20);
    // playerTeam is the own team on either device, so on the guest it takes side -1. Both screens
    // thus show the host's team on the left.
    expectInFormation(PlayerAI::playerTeam, 1, -1);
    expectInFormation(PlayerAI::player2Team, 2, 1);
}

TEST_F(PlayerAIOnlineTest, OtherPlayersTeamAndFormationOutsideTheTablesFallBack) {
    // Values sent by the other device are checked against the tables like local ones: team 1000
    // becomes 1, not 0, and formation -3 becomes 0.
    startAsServer({{"Flag", RealtimeValue(int32_t{1000})}, {"Formation", RealtimeValue(int32_t{-3})}});
    seconds(1.2);
    EXPECT_EQ(PlayerAI::player2Flag, 1);
    EXPECT_EQ(PlayerAI::player2Formation, 0);
    EXPECT_TRUE(eng::Log::contains(
        "The other player's \"Flag\" names team 1000, which is not in the team table; using team 1"));
    EXPECT_TRUE(eng::Log::contains("The other player's \"Formation\" names formation -3"));
    expectInFormation(PlayerAI::player2Team, 0, -1);
}

TEST_F(PlayerAIOnlineTest, OtherPlayersAimArrowIsShownMovedAndHiddenOnBothDevices) {
    // The same messages are tried in both roles, with the server first. The second pass needs a
    // new connection.
    for (bool server : {true, false}) {
        SCOPED_TRACE(server ? "server" : "client");
        if (server) {
            startAsServer({});
        } else {
            // Both sides give up the first room before reconnecting. Each drain finishes the
            // pending callbacks, so the client does not join while the old connection is still
            // closing.
            remote().leaveRoom();
            realtime_->disconnect();
            eng::ServiceQueue::drain();
            realtime_->connectUsingSettings("1");
            eng::ServiceQueue::drain();
            startAsClient({});
        }
        seconds(1.2);
        auto& ai = lineUp();
        ASSERT_NE(ai.arrowPlane, nullptr);
        // Shown or hidden is a matter of the renderer alone, so its enabled flag is what gets
        // tested.
        auto rendered = [](GameObject* o) { return o->getComponent<eng::Renderer>()->enabled; };
        // The order is fixed: position, angles and scale of the arrow plane, position and scale of
        // the circle, then angles and scale of the aim arrow. The checks below use different
        // numbers for each entry, so mixed-up entries are noticed.
        const RealtimeList arrow{Vec3{2, 3, -0.47f}, Vec3{0, 0, 30},  Vec3{4, 4, 0.001f},  Vec3{2, 3, -0.45f},
                                 Vec3{5, 5, 0.001f}, Vec3{0, 0, 210}, Vec3{-2, -2, -0.01f}};
        remote().raiseEvent(PlayerAI::showArrowCode, arrow);
        frames(1);
        EXPECT_TRUE(rendered(ai.arrowPlane));
        EXPECT_TRUE(rendered(ai.shootCircle));
        EXPECT_TRUE(rendered(ai.aimArrowBody));
        EXPECT_EQ(ai.arrowPlane->transform().position(), (Vec3{2, 3, -0.47f}));
        EXPECT_NEAR(ai.arrowPlane->transform().eulerAngles().z, 30, 1e-3f);
        EXPECT_EQ(ai.arrowPlane->transform().localScale(), (Vec3{4, 4, 0.001f}));
        EXPECT_EQ(ai.shootCircle->transform().position(), (Vec3{2, 3, -0.45f}));
        EXPECT_EQ(ai.shootCircle->transform().localScale(), (Vec3{5, 5, 0.001f}));
        // The message has no entry for the aim arrow's position; the arrow is placed at the local
        // pivot instead.
        EXPECT_EQ(ai.aimArrow->transform().position(), ai.aimPivot->transform().position());
        EXPECT_NEAR(ai.aimArrow->transform().eulerAngles().z, 210, 1e-3f);
        EXPECT_EQ(ai.aimArrow->transform().localScale(), (Vec3{-2, -2, -0.01f}));

        remote().raiseEvent(PlayerAI::hideArrowCode);
        frames(1);
        EXPECT_FALSE(rendered(ai.arrowPlane));
        EXPECT_FALSE(rendered(ai.shootCircle));
        EXPECT_FALSE(rendered(ai.aimArrowBody));

        // contents of another shape are not handled
        const RealtimeList shortArrow{Vec3{2, 3, -0.47f}, Vec3{0, 0, 30}};
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Right in length and types, but its first number is NaN. The short list above has two
        // entries where seven are needed.
        const RealtimeList broken{Vec3{nan, 3, -0.47f}, Vec3{0, 0, 30},     Vec3{4, 4, 0.001f},
                                  Vec3{2, 3, -0.45f},   Vec3{5, 5, 0.001f}, Vec3{0, 0, 210},
                                  Vec3{-2, -2, -0.01f}};
        remote().raiseEvent(PlayerAI::showArrowCode, shortArrow);
        remote().raiseEvent(PlayerAI::showArrowCode, broken);
        frames(1);
        // The arrow was hidden just before, so it would be visible again if either message had
        // been handled. The old position shows that nothing was applied in part.
        EXPECT_FALSE(rendered(ai.arrowPlane));
        EXPECT_EQ(ai.arrowPlane->transform().position(), (Vec3{2, 3, -0.47f}));
    }
}

TEST_F(PlayerAIOnlineTest, FlickMessageMovesTheNamedUnitAndStartsThePostFlickSequence) {
    startAsServer({});
    seconds(1.2);
    // Cleared first, so that only the message can set it to true.
    G::shootHappened = false;
    // A flick consists of a velocity and the name of the unit it applies to.
    remote().raiseEvent(PlayerAI::shootCode, RealtimeList{Vec3{6, -2, 0}, "Player2Unit-2"});
    frames(1);
    EXPECT_TRUE(G::shootHappened);
    const Vec3 v = unit("Player2Unit-2").getComponent<eng::Rigidbody>()->velocity();
    // Bounds instead of equality, because a frame may already have slowed the unit: 6 has to stay
    // above 5 and -2 below -1.5.
    EXPECT_GT(v.x, 5);
    EXPECT_LT(v.y, -1.5f);

    // the other device may not push anything it can name, nor send a velocity that is no number
    G::shootHappened = false;
    const float inf = std::numeric_limits<float>::infinity();
    // Three messages to refuse: an object that is not a unit, an infinite velocity for a real
    // unit, and a list without a name.
    remote().raiseEvent(PlayerAI::shootCode, RealtimeList{Vec3{6, 0, 0}, "Ball"});
    remote().raiseEvent(PlayerAI::shootCode, RealtimeList{Vec3{inf, 0, 0}, "PlayerUnit-3"});
    remote().raiseEvent(PlayerAI::shootCode, RealtimeList{Vec3{6, 0, 0}});
    frames(1);
    EXPECT_FALSE(G::shootHappened);
    // Two log entries for three messages, since the list without a name has none to report.
    EXPECT_EQ(eng::Log::count("Flick message for"), 2u);
    // A small limit instead of zero leaves room for slight motion from the physics step.
    EXPECT_LT(unit("Ball").getComponent<eng::Rigidbody>()->velocity().length(), 0.5f);
    EXPECT_LT(unit("PlayerUnit-3").getComponent<eng::Rigidbody>()->velocity().length(), 0.5f);
}
