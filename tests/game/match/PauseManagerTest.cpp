/*
 * Drives whole match scenes without a window, through pointer and key events, and checks what the
 * pause, result, rematch and formation controls do to time, sound, scenes and the room. The base
 * fixture records the scenes that load and offers taps, key presses and a quick way to end a
 * match. The online fixture adds a room shared with a scripted other device, whose events are
 * raised and read by the tests. Match state is static and preferences are read by the match, so
 * tests write preferences before load() and scores after it.
 */
#include "game/match/PauseManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ServiceQueue.h"
#include "engine/core/Text.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/SceneKit.h"
#include "services/rooms/InProcessRealtime.h"
#include "tests/support/MatchFixture.h"

#include <algorithm>
#include <vector>

using eng::PlayerPrefs;
using G = GlobalGameManager;
using Type = eng::InputEvent::Type;

namespace {

// Must equal the loader's log text to the letter, since opened() searches the log for it.
std::string notInBuildList(const std::string& scene) {
    return "Scene '" + scene + "' couldn't be loaded because it is not in the build list";
}

std::string clockText() {
    return eng::GameObject::find("TimeText")->getComponent<eng::TextMesh>()->text;
}

// Gives an empty string when no toast is up, so a comparison with an expected text fails cleanly
// instead of reading a missing toast.
std::string toastText() {
    auto shown = eng::Toast::current();
    return shown ? shown->text : "";
}

} // namespace

// A headless match scene driven through real pointer and key input.
class PauseManagerTest : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        eng::Toast::clear();
        eng::AudioListener::setVolume(1);
        // Records each scene by name, which also shows a reload of the scene that is already
        // active; the active scene's name alone could not.
        loadedListener_ = eng::SceneManager::addSceneLoadedListener(
            [this](const std::string& name, int) { loadedScenes_.push_back(name); });
    }

    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        eng::SceneManager::removeSceneLoadedListener(loadedListener_);
        MatchFixture::TearDown();
    }

    // Looks the button up on each call. After a reload, call it again rather than keep using a
    // reference taken from the earlier scene.
    PauseManager& pause() { return *eng::GameObject::find("PauseBtn")->getComponent<PauseManager>(); }

    // Presses on the object (a frame), releases (the next frame).
    void tap(eng::GameObject* object) {
        // A failed assertion in here leaves tap() but not the test that called it, which then runs
        // on to its own checks.
        ASSERT_NE(object, nullptr);
        ASSERT_TRUE(object->activeInHierarchy()) << object->name();
        // Aims at the middle of the object on screen, and the press goes to whatever lies in front
        // there. A tap therefore also proves that the object can be reached, and on a covered
        // button it does nothing.
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(object->transform().position());
        const eng::InputEvent down{Type::PointerDown, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{Type::PointerUp, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&up, 1});
    }
    void tap(const char* name) { tap(eng::GameObject::find(name)); }

    void keyDown(eng::Key key) { keyEvent(Type::KeyDown, key); }
    void keyUp(eng::Key key) { keyEvent(Type::KeyUp, key); }
    void press(eng::Key key) {
        keyDown(key);
        keyUp(key);
    }

    // Ends the running match with this score on the next frame.
    void finishMatch(int playerGoals, int opponentGoals) {
        G::playerGoals = playerGoals;
        G::opponentGoals = opponentGoals;
        // Leaves a hundredth of a second on the clock, so the match ends by its own rules with the
        // score set above. This needs running time: a paused match would not get there.
        G::gameTimer = 0.01f;
        frames(2);
        ASSERT_TRUE(G::gameIsFinished);
    }

    // The scene was asked for: it opened, or the loader refused it because it is not built yet.
    bool opened(const std::string& scene) const {
        // Both the recorded scenes and the log reach back to their last clearing. A test that
        // expects a scene it has opened before must clear them first.
        return std::find(loadedScenes_.begin(), loadedScenes_.end(), scene) != loadedScenes_.end() ||
               eng::Log::contains(notInBuildList(scene));
    }

    std::vector<std::string> loadedScenes_;

  private:
    void keyEvent(Type type, eng::Key key) {
        const eng::InputEvent event{type, 0, {}, key};
        engine_->runFrame(kFrame, {&event, 1});
    }

    int loadedListener_ = 0;
};

TEST_F(PauseManagerTest, PauseFreezesClocksAndRoutinesAndMutesUntilResumed) {
    auto& controller = load();
    frames(15);
    tap("PauseBtn");
    // Read after the tap, when the pause already holds, so the text must stay exactly the same
    // from here on.
    const std::string clock = clockText();
    const float bar = controller.p1TimeBarCurrentScale;
    auto& manager = pause();
    EXPECT_TRUE(manager.isPaused);
    EXPECT_EQ(manager.currentPage, PauseManager::Page::PAUSE);
    EXPECT_FLOAT_EQ(manager.savedTimeScale, 1);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
    EXPECT_TRUE(manager.pausePlane->activeInHierarchy());
    EXPECT_TRUE(eng::Log::contains("Game is Paused..."));

    // Frames go on during the pause; what stands still is the scaled time that the clock and the
    // turn bar run on.
    seconds(3);
    EXPECT_EQ(clockText(), clock);
    EXPECT_FLOAT_EQ(controller.p1TimeBarCurrentScale, bar);

    // the pitch under the panel takes no taps while paused
    auto* camera = eng::Camera::main();
    eng::Vec3 unit =
        camera->worldToScreenPoint(eng::GameObject::find("PlayerUnit-3")->transform().position());
    // Casts through a unit's place on the screen. The shade has to be the first thing hit, or a
    // paused player could still grab the unit.
    auto hit = eng::Physics::raycast(*camera, {unit.x, unit.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "PausePlane-Shade");

    tap("ResumeBtn");
    EXPECT_FALSE(manager.isPaused);
    EXPECT_EQ(manager.currentPage, PauseManager::Page::PLAY);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
    EXPECT_FALSE(manager.pausePlane->activeInHierarchy());
    EXPECT_TRUE(eng::Log::contains("Unpause"));
    seconds(2);
    EXPECT_NE(clockText(), clock);
    EXPECT_LT(controller.p1TimeBarCurrentScale, bar);

    // a flick's hand-over waits out the pause
    controller.managePostShoot("Player");
    tap("PauseBtn");
    // Longer than the whole hand-over takes, so a wait that ignored the pause would have reached
    // round 2 by now.
    seconds(6);
    EXPECT_EQ(G::round, 1);
    // The pause button works as a toggle, so the second tap resumes.
    tap("PauseBtn");
    // About 4.4 s of running time after the flick the round is still 1, and 0.7 s later, at about
    // 5.1 s, it is 2. The 6 paused seconds do not count.
    seconds(4.4);
    EXPECT_EQ(G::round, 1);
    seconds(0.7);
    EXPECT_EQ(G::round, 2);
}

TEST_F(PauseManagerTest, PTogglesEscapeTogglesOnReleaseAndRReloadsAtNormalSpeed) {
    load();
    frames(1);
    press(eng::Key::P);
    EXPECT_TRUE(pause().isPaused);
    press(eng::Key::P);
    EXPECT_FALSE(pause().isPaused);

    keyDown(eng::Key::Escape);
    EXPECT_FALSE(pause().isPaused) << "Escape acts on its release";
    keyUp(eng::Key::Escape);
    EXPECT_TRUE(pause().isPaused);
    press(eng::Key::Escape);
    EXPECT_FALSE(pause().isPaused);

    // Reloads from a paused match with a score, the case in which time scale, volume and goals
    // could all leak into the next match.
    press(eng::Key::P);
    G::playerGoals = 4;
    // The first load() put the same name in the list; without clearing, the check would find two
    // entries.
    loadedScenes_.clear();
    press(eng::Key::R);
    EXPECT_EQ(loadedScenes_, std::vector<std::string>{"Game-c#"});
    EXPECT_EQ(G::playerGoals, 0);
    EXPECT_FALSE(pause().isPaused);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1) << "a paused match must not leave the next one mute";
}

TEST_F(PauseManagerTest, PausePanelRestartsTheMatchAndItsMenuLeavesAtNormalSpeed) {
    load();
    frames(1);
    tap("PauseBtn");
    // Leaves just the reload to be recorded, as load() has already added the same scene.
    loadedScenes_.clear();
    tap("RestartBtn");
    EXPECT_EQ(loadedScenes_, std::vector<std::string>{"Game-c#"});
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);

    frames(1);
    tap("PauseBtn");
    tap("MenuBtn");
    EXPECT_TRUE(opened("Menu-c#"));
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 1);
}

TEST_F(PauseManagerTest, ResultPanelMenuFollowsTheResultAndTheMode) {
    struct Case {
        const char* scene;
        int isLeague, isPenalty;
        int playerGoals, opponentGoals;
        const char* opens;
    };
    const Case cases[] = {
        {"Game-c#", 1, 0, 2, 1, "LeagueSelection"}, // won league match
        {"Game-c#", 1, 0, 0, 2, "LeagueSelection"}, // lost league match
        {"Game-c#", 0, 0, 1, 1, "Menu-c#"},         // draw
        {"Penalty-c#", 0, 1, 3, 1, "Menu-c#"},      // won shoot-out
    };
    // The cases share one test and so one set of preferences. Each pass writes both mode keys, so
    // a league or penalty setting does not carry over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens + std::string(" after ") + c.scene);
        // Cases three and four both expect the menu. A refusal logged for the third would satisfy
        // the fourth without its button doing anything.
        eng::Log::clear();
        loadedScenes_.clear();
        PlayerPrefs::setInt(prefkeys::IsLeague, c.isLeague);
        PlayerPrefs::setInt(prefkeys::LeagueTime, 60);
        PlayerPrefs::setInt(prefkeys::IsPenalty, c.isPenalty);
        auto& controller = load(c.scene);
        frames(1);
        if (c.isPenalty) {
            // The score goes in after load() and a frame, right before the finish is called, so
            // the result is worked out from these goals.
            G::playerGoals = c.playerGoals;
            G::opponentGoals = c.opponentGoals;
            controller.manageGameFinishState(); // the shoot-out ends the match, not the clock
        } else {
            finishMatch(c.playerGoals, c.opponentGoals);
        }
        frames(1);
        tap("MenuBtn");
        EXPECT_TRUE(opened(c.opens));
    }
}

TEST_F(PauseManagerTest, ResultPanelButtonsOpenTheirScenes) {
    // a drawn tournament match goes to penalties, the tournament's keys untouched
    PlayerPrefs::setInt(prefkeys::IsTournament, 1);
    PlayerPrefs::setInt(prefkeys::TorunamentLevel, 2);
    load();
    frames(1);
    // A draw is what brings up the penalty button; the 2:0 further down brings up the one that
    // continues the bracket.
    finishMatch(1, 1);
    tap("PenaltyBtn");
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Penalty-c#");
    // Going to penalties must not count as a finished round, so level 2 and the tournament flag
    // have to survive the change of scene.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TorunamentLevel), 2);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::IsTournament), 1);

    // a won one continues the bracket
    load();
    frames(1);
    finishMatch(2, 0);
    tap("ContinueTournamentBtn");
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Tournament-c#");

    // an ordinary match offers the upgrade screen for the player's team, and a restart
    PlayerPrefs::setInt(prefkeys::IsTournament, 0);
    PlayerPrefs::setInt(prefkeys::PlayerFlag, 7);
    load();
    frames(1);
    finishMatch(0, 1);
    tap("TeamUpgradeButton");
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "TeamUpgrade");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::PreviousLevelName), "Game-c#");
    // The team handed to the upgrade screen is the player's flag set above, 7.
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::TeamIdToUpgrade), 7);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1) << "leaving without a pause keeps the time running";

    load();
    frames(1);
    finishMatch(0, 1);
    // Cleared so that the reload by the button is told apart from the load() just before.
    loadedScenes_.clear();
    tap("RestartBtn");
    EXPECT_EQ(loadedScenes_, std::vector<std::string>{"Game-c#"});
    EXPECT_FALSE(G::gameIsFinished);
}

TEST_F(PauseManagerTest, SquarishScreensMoveThePauseButtonAndPanel) {
    // The screen size is shared by all tests in the process, so it is kept here and put back at
    // the end.
    const int width = eng::Screen::width(), height = eng::Screen::height();
    struct Case {
        int width, height;
        bool moved;
    };
    // The widths over heights are 1.5, about 1.33 and 1.6. The first two count as squarish and the
    // third does not, so the limit lies between 1.5 and 1.6.
    for (const Case c : {Case{1200, 800, true}, Case{1024, 768, true}, Case{1280, 800, false}}) {
        SCOPED_TRACE(eng::cat(c.width, " x ", c.height));
        // Set before load(), because the button and the panel are placed for the size the scene
        // finds when it starts.
        eng::Screen::setSize(c.width, c.height);
        load();
        auto& manager = pause();
        const eng::Vec3 button = manager.transform().localPosition();
        const eng::Vec3 panel = manager.pausePlane->transform().localPosition();
        // The button moves by 3 and 0.15 from normalPosition, the panel by half as much sideways,
        // 1.5 from 0.
        const eng::Vec3 shift = c.moved ? eng::Vec3{3, 0.15f, 0} : eng::Vec3{};
        EXPECT_NEAR(button.x, manager.normalPosition.x + shift.x, 1e-5);
        EXPECT_NEAR(button.y, manager.normalPosition.y + shift.y, 1e-5);
        EXPECT_NEAR(button.z, manager.normalPosition.z, 1e-5);
        EXPECT_NEAR(panel.x, c.moved ? 1.5f : 0.0f, 1e-5);
        // side 1's formation button keeps clear of the pause button (half their widths apart)
        const float formationX = eng::GameObject::find("P1-newFormationButton")->transform().position().x;
        // Two buttons 1.3 and 2.2 wide stop overlapping when their centres are more than 1.75
        // apart.
        EXPECT_GT(std::abs(formationX - manager.transform().position().x), (1.3f + 2.2f) / 2);
    }
    eng::Screen::setSize(width, height);
}

TEST_F(PauseManagerTest, PanelsOverThePitchLetTheBallThrough) {
    load();
    frames(1);
    // a rematch request may come in while the ball still rolls; the pause panel's shade spans the pitch
    pause().rematchPlane->setActive(true);
    pause().pausePlane->setActive(true);
    auto* ball = eng::GameObject::findWithTag("ball");
    auto* body = ball->getComponent<eng::Rigidbody>();
    ball->transform().setPosition({-9, 0.1f, -0.5f});
    body->setVelocity({16, 0, 0});
    // At a steady 16 a second the ball would get from -9 to 7. Reaching more than 1 leaves room
    // for it to slow down, but not for a stop at a panel; a positive speed rules out a bounce
    // back.
    seconds(1);
    EXPECT_GT(body->velocity().x, 0);
    EXPECT_GT(ball->transform().position().x, 1);
    EXPECT_NEAR(ball->transform().position().y, 0.1f, 0.01f) << "rolled straight on";
}

TEST_F(PauseManagerTest, OfflineFormationButtonsOpenNothingAndBtnDoneCloses) {
    PlayerPrefs::setInt(prefkeys::GameMode, 1); // two players: both formation buttons show
    load();
    frames(1);
    auto* panel = scenekit::object("FormationPlane", "Untagged", {0, 0, -6});
    // A child of the panel, so it can be tapped only while the panel is active.
    scenekit::button("BtnDone", {0, 0, 0}, {3, 1, 1}, scenekit::rgb(40, 40, 40), "Done", panel);
    panel->setActive(false);
    // Handed over by hand, so that the pause manager's open and close act on this panel and the
    // test can watch it.
    pause().formationPlane = panel;

    tap("P1-newFormationButton");
    tap("P2-newFormationButton");
    EXPECT_FALSE(panel->activeSelf());

    panel->setActive(true);
    tap("BtnDone");
    EXPECT_FALSE(panel->activeSelf());
    panel->setActive(true);
    // The first press pauses and the second resumes. It is the resuming that has to close the
    // panel.
    press(eng::Key::P);
    press(eng::Key::P);
    EXPECT_FALSE(panel->activeSelf()) << "resuming closes the formation panel";
}

// The same scene online, against the service's scripted other device.
class PauseManagerOnlineTest : public PauseManagerTest {
  protected:
    // The service connection comes after the base set-up and before any room call; the mode is in
    // place before the start helpers load the match.
    void SetUp() override {
        PauseManagerTest::SetUp();
        goOnline();
        PlayerPrefs::setInt(prefkeys::GameMode, 3);
    }

    // This device opens the room and the other one joins, which makes this one side 1. It returns
    // after the first frame, so tests can tap at once.
    GlobalGameManager& startAsServer() {
        realtime_->createRoom(2);
        eng::ServiceQueue::drain();
        remote().setNickname("Bea");
        EXPECT_TRUE(remote().joinRandomRoom());
        eng::ServiceQueue::drain();
        auto& controller = load();
        frames(1);
        return controller;
    }

    // The other way round: the remote has to host first, or there would be no room to join. This
    // device then plays side 2.
    GlobalGameManager& startAsClient() {
        remote().setNickname("Host");
        remote().hostRoom();
        realtime_->joinRandomRoom();
        eng::ServiceQueue::drain();
        auto& controller = load();
        frames(1);
        return controller;
    }

    ScriptedRemote& remote() { return realtime_->remote(); }

    // Returns copies, so the result stays valid and unchanged when more events arrive afterwards.
    std::vector<ScriptedRemote::ReceivedEvent> remoteEvents(std::uint8_t code) {
        std::vector<ScriptedRemote::ReceivedEvent> found;
        for (const auto& event : remote().receivedEvents()) {
            if (event.code == code) {
                found.push_back(event);
            }
        }
        return found;
    }

    bool bothInTheRoom() {
        // There may be no current room, so that is checked before the members are counted. The
        // remote's own view has to agree as well.
        auto room = realtime_->currentRoom();
        return room && room->memberCount() == 2 && remote().inRoom();
    }
};

TEST_F(PauseManagerOnlineTest, RematchRequestedHereAndConfirmedThereRestartsInTheSameRoom) {
    startAsServer();
    finishMatch(1, 2);
    auto* rematchButton = pause().rematchBtn;
    ASSERT_NE(rematchButton, nullptr);
    EXPECT_EQ(rematchButton->name(), "RematchBtn");
    tap(rematchButton);
    const auto requests = remoteEvents(PauseManager::RestartCode);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_TRUE(requests[0].content);
    // The request carries the sender's nickname as its first value, here this device's.
    EXPECT_EQ(requests[0].content->get<std::string>(0, ""), "Local");
    EXPECT_TRUE(PauseManager::IsRestartReqSent);
    EXPECT_TRUE(eng::Log::contains("restart request sent"));
    EXPECT_EQ(toastText(), "Rematch request sent");
    EXPECT_EQ(eng::Toast::current()->position, eng::ToastPosition::Bottom);
    EXPECT_FALSE(rematchButton->activeSelf());

    // From here on, a recorded scene can only come from the confirmation, not from the start of
    // the match.
    loadedScenes_.clear();
    remote().raiseEvent(PauseManager::RestartConfirmCode);
    frames(1);
    EXPECT_TRUE(eng::Log::contains("Rematch confirmation received"));
    EXPECT_EQ(loadedScenes_, std::vector<std::string>{"Game-c#"});
    // A flag left up would let a later stray confirmation restart the new match too.
    EXPECT_FALSE(PauseManager::IsRestartReqSent);
    EXPECT_FALSE(G::gameIsFinished);
    EXPECT_TRUE(bothInTheRoom());
}

TEST_F(PauseManagerOnlineTest, RematchAskedThereAndConfirmedHereRestartsInTheSameRoom) {
    startAsClient();
    remote().raiseEvent(PauseManager::RestartCode, RealtimeList{RealtimeValue("Host")});
    frames(1);
    auto& manager = pause();
    EXPECT_TRUE(eng::Log::contains("Rematch Request Received"));
    ASSERT_TRUE(manager.rematchPlane->activeSelf()) << "shown whatever the state of this match";
    EXPECT_EQ(manager.rematchPlaneTitle->getComponent<eng::TextMesh>()->text, "Host Wants a rematch !");

    // The request came in during play and its panel stays open over the end of the match, where it
    // is confirmed.
    finishMatch(0, 0);
    loadedScenes_.clear();
    tap("ConfirmRematchBtn");
    const auto confirmations = remoteEvents(PauseManager::RestartConfirmCode);
    ASSERT_EQ(confirmations.size(), 1u);
    // A confirmation carries no content, like the bare event the remote raises in the test above.
    EXPECT_FALSE(confirmations[0].content.has_value());
    EXPECT_TRUE(eng::Log::contains("restart confirmation sent"));
    EXPECT_EQ(loadedScenes_, std::vector<std::string>{"Game-c#"});
    // Looked up afresh, as the confirmation has reloaded the scene that `manager` belonged to.
    EXPECT_FALSE(pause().rematchPlane->activeSelf());
    EXPECT_TRUE(bothInTheRoom());
}

TEST_F(PauseManagerOnlineTest, CancelledRematchLeavesAndTheRequesterIsToldAndSentToTheMenu) {
    // this device declines: it leaves the room for the menu
    startAsClient();
    remote().raiseEvent(PauseManager::RestartCode, RealtimeList{RealtimeValue("Host")});
    frames(1);
    tap("CancelRematchBtn");
    // Declining drops the whole connection and not just the request, which is why the remote is
    // left alone in the room.
    EXPECT_FALSE(realtime_->isConnected());
    EXPECT_EQ(remote().room()->memberCount(), 1);
    EXPECT_TRUE(opened("Menu-c#"));
}

TEST_F(PauseManagerOnlineTest, RequesterWhoseOpponentLeavesIsDeniedAfterASecond) {
    startAsServer();
    finishMatch(2, 0);
    tap("RematchBtn");
    remote().leaveRoom();
    frames(1); // the match controller hears the other player leave with the request open
    EXPECT_EQ(toastText(), "opponent denied rematch request");
    // With the frame before it, a little over 0.9 s has passed and the menu is still closed; 0.2 s
    // later, at about 1.1 s, it is open. The delay leaves time to read the toast.
    seconds(0.9);
    EXPECT_FALSE(opened("Menu-c#"));
    seconds(0.2);
    EXPECT_TRUE(opened("Menu-c#"));
    EXPECT_FALSE(realtime_->isConnected());
}

TEST_F(PauseManagerOnlineTest, RematchTapsAfterTheOtherPlayerLeftSendNothing) {
    startAsServer();
    remote().raiseEvent(PauseManager::RestartCode, RealtimeList{RealtimeValue("Bea")});
    finishMatch(1, 1);
    remote().leaveRoom();
    frames(2);
    // Both taps below depend on the match knowing that the other player is gone, so the test stops
    // here if it does not.
    ASSERT_TRUE(eng::GameObject::findWithTag("GameController")->getComponent<G>()->opponentDisconnected);

    tap("RematchBtn");
    EXPECT_EQ(toastText(), "Other Player Disconnected");
    EXPECT_FALSE(PauseManager::IsRestartReqSent);
    EXPECT_FALSE(eng::Log::contains("restart request sent"));

    // Both refusals show the same text. Without clearing, the toast from the first tap would pass
    // for the second.
    eng::Toast::clear();
    tap("ConfirmRematchBtn");
    EXPECT_EQ(toastText(), "Other Player Disconnected");
    EXPECT_FALSE(pause().rematchPlane->activeSelf());
    EXPECT_FALSE(eng::Log::contains("restart confirmation sent"));
    EXPECT_TRUE(remoteEvents(PauseManager::RestartConfirmCode).empty());
}

TEST_F(PauseManagerOnlineTest, StrayAndMalformedRematchEventsAreIgnored) {
    startAsServer();
    // The flag is static and could still be up from an earlier match, in which case the
    // confirmation below would be a real one.
    PauseManager::IsRestartReqSent = false;
    loadedScenes_.clear();
    remote().raiseEvent(PauseManager::RestartConfirmCode);
    // A number stands where the nickname belongs. The request has to be dropped with a log line,
    // not shown with an empty name.
    remote().raiseEvent(PauseManager::RestartCode, RealtimeList{RealtimeValue(int32_t{7})});
    frames(1);
    EXPECT_TRUE(loadedScenes_.empty()) << "no request of this device is open";
    EXPECT_FALSE(eng::Log::contains("Rematch confirmation received"));
    EXPECT_FALSE(pause().rematchPlane->activeSelf());
    EXPECT_TRUE(eng::Log::contains("Rematch request without the sender's nickname ignored"));

    // a request left open by the previous match does not carry over into a new one
    PauseManager::IsRestartReqSent = true;
    load();
    EXPECT_FALSE(PauseManager::IsRestartReqSent);
}

TEST_F(PauseManagerOnlineTest, ExitsOfAnOnlineMatchLeaveTheService) {
    // a won online match still leads to the plain menu
    startAsServer();
    finishMatch(3, 0);
    tap("SummaryBtn");
    EXPECT_TRUE(opened("Menu-c#"));
    // The menu alone would not prove the point: the league screen must not have been asked for
    // either, not even in vain.
    EXPECT_FALSE(eng::Log::contains(notInBuildList("LeagueSelection")));
    EXPECT_FALSE(realtime_->isConnected());
}

TEST_F(PauseManagerOnlineTest, NewOnlineMatchLeavesTheRoomForTheLobby) {
    startAsServer();
    finishMatch(0, 1);
    tap("newOnlineMatchBtn");
    EXPECT_FALSE(realtime_->isConnected());
    // The remote stays behind in the room, so its count of one shows that this device really left.
    EXPECT_EQ(remote().room()->memberCount(), 1);
    // The connection is already closed at this point, while the lobby is checked after one more
    // frame.
    frames(1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Login-c#");
}

TEST_F(PauseManagerOnlineTest, LostConnectionPanelLeadsToTheMenu) {
    startAsClient();
    realtime_->dropConnection(RealtimeDisconnectCause::ConnectionLost);
    // Gives the match time to notice the lost connection and bring up the panel whose button is
    // tapped next.
    frames(3);
    tap("DisconnectionMenuBtn");
    EXPECT_TRUE(opened("Menu-c#"));
}

TEST_F(PauseManagerOnlineTest, PauseButtonIsOutOfReachButKeysStillPauseThisDevice) {
    startAsServer();
    auto* button = eng::GameObject::find("PauseBtn");
    eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(button->transform().position());
    auto hit = eng::Physics::raycast(*eng::Camera::main(), {p.x, p.y});
    // Passes when the ray meets nothing or meets something other than the button; either way a tap
    // cannot land on it.
    EXPECT_TRUE(!hit || hit->gameObject != button);
    // tap() insists on an active object, so this also shows that the button is still active and
    // merely out of reach.
    tap(button);
    EXPECT_FALSE(pause().isPaused);

    press(eng::Key::P);
    EXPECT_TRUE(pause().isPaused);
    press(eng::Key::Escape);
    EXPECT_FALSE(pause().isPaused);
}

TEST_F(PauseManagerOnlineTest, FormationPanelOpensOnlyForThisDevicesSide) {
    struct Case {
        bool server;
        const char* opens;
        const char* stays;
    };
    for (const Case c : {Case{true, "P1-newFormationButton", "P2-newFormationButton"},
                         Case{false, "P2-newFormationButton", "P1-newFormationButton"}}) {
        SCOPED_TRACE(c.opens);
        GlobalGameManager* controller = nullptr;
        if (c.server) {
            controller = &startAsServer();
        } else {
            // The second case follows in the same test, with both devices still in the first room.
            // Both have to leave and this one has to connect again before the remote can host.
            realtime_->disconnect();
            remote().leaveRoom();
            realtime_->connectUsingSettings("1");
            eng::ServiceQueue::drain();
            controller = &startAsClient();
        }
        auto* panel = scenekit::object("FormationPlane", "Untagged", {0, 0, -6});
        panel->setActive(false);
        pause().formationPlane = panel;
        // the other side's button is hidden; shown anyway, a tap on it still opens nothing
        eng::GameObject* other = c.server ? controller->p2FormationButton : controller->p1FormationButton;
        EXPECT_FALSE(other->activeSelf());
        // tap() refuses a hidden object, so the button is shown to make sure that the tap itself
        // is turned down as well.
        other->setActive(true);
        // The other side's button comes first, while the panel is closed. After the right one has
        // opened it, a wrong opening could no longer be seen.
        tap(c.stays);
        EXPECT_FALSE(panel->activeSelf());
        tap(c.opens);
        EXPECT_TRUE(panel->activeSelf());
    }
}
