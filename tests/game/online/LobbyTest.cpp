/*
 * Plays the lobby scenes against an in-process realtime service, with a scripted remote as the
 * opponent. Tests set the prefs and the remote's team, load the login scene, let game time pass,
 * then read room properties, prefs, log lines and on-screen text. Room keys starting with "client"
 * describe the guest and those starting with "server" the host, and the player's device is
 * expected to publish the other side's team. The service is created on first use and stays
 * installed as the shared instance until the test ends.
 */
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "game/online/AvatarRandomizer.h"
#include "game/online/MatchMakingManager.h"
#include "game/online/NameInputField.h"
#include "game/online/OpenMatch.h"
#include "game/pitch/PlayerAI.h"
#include "game/shell/BackendManager.h"
#include "tests/support/MatchFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::GameObject;
using eng::PlayerPrefs;

// The lobby screens against the in-process service, whose scripted remote is the other device.
class LobbyTest : public MatchFixture {
  protected:
    // Builds and installs the service on the first call and returns the same object afterwards. It
    // has to be called, directly or through enterLobby, before a lobby scene loads.
    InProcessRealtime& service() {
        if (!lobbyService_) {
            lobbyService_ = std::make_unique<InProcessRealtime>(
                [](const std::string& name) { eng::SceneManager::loadScene(name); });
            RealtimeService::setInstance(lobbyService_.get());
        }
        return *lobbyService_;
    }
    void TearDown() override {
        // The base tears down while the service is still installed; the instance pointer is then
        // cleared before the object is freed, so it does not dangle.
        MatchFixture::TearDown();
        RealtimeService::setInstance(nullptr);
        lobbyService_.reset();
    }

    // Opens "Login-c#" with this player's team and lets it connect and find or open a room.
    void enterLobby() {
        // The service and the stored team must be in place before the scene loads, since the name
        // box starts the connect 0.1 s in and the team goes out ahead of the room. A failed
        // assertion here ends only this helper, not the calling test.
        service();
        PlayerPrefs::setInt("PlayerFlag", 5);
        PlayerPrefs::setInt("PlayerFormation", 2);
        ASSERT_TRUE(eng::SceneManager::loadNow("Login-c#"));
        seconds(0.5);
    }

    // A label that find does not return reads as "<inactive>", so a comparison fails with a
    // readable value. An object that is found must carry a TextMesh.
    static std::string text(const char* object) {
        auto* found = GameObject::find(object);
        return found ? found->getComponent<eng::TextMesh>()->text : "<inactive>";
    }

    // Press and release go into two separate frames at the object's screen position, so the screen
    // sees a full tap. The named object must be active.
    void tap(const char* name) {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(GameObject::find(name)->transform().position());
        std::vector<eng::InputEvent> down{{eng::InputEvent::Type::PointerDown, 0, {p.x, p.y}}};
        std::vector<eng::InputEvent> up{{eng::InputEvent::Type::PointerUp, 0, {p.x, p.y}}};
        engine_->runFrame(kFrame, down);
        engine_->runFrame(kFrame, up);
    }

    std::unique_ptr<InProcessRealtime> lobbyService_;
};

} // namespace

// With no room to join, the random join fails and this player opens one as master. When the remote
// arrives as guest, this device stores its team under the client keys and in the Player2 prefs.
TEST_F(LobbyTest, TheFirstDeviceOpensARoomAndTheGuestsTeamIsPublished) {
    PlayerPrefs::setString("PlayerName", "Alpha");
    enterLobby();
    EXPECT_TRUE(eng::Log::contains("connected to master"));
    EXPECT_TRUE(eng::Log::contains("join random room failed"));
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl");
    EXPECT_TRUE(service().isMasterClient());
    EXPECT_EQ(text("Player1Name"), "Alpha");

    service().remote().setNickname("Remote");
    service().remote().setPlayerProperties({{"Flag", 17}, {"Formation", 3}});
    ASSERT_TRUE(service().remote().joinRandomRoom());
    // Member 1 is this player, who opened the room. The test runs no frame between the remote's
    // join and this read, so the 5 was sent earlier; -1 would mean the key is absent.
    auto published = tableValue<int32_t>(service().remote().room()->member(1)->properties, "Flag", -1);
    EXPECT_EQ(published, 5) << "this player's team went out before the room";
    seconds(1);
    auto room = service().remote().room()->properties;
    EXPECT_EQ(tableValue<int32_t>(room, "clientFlag", -1), 17);
    EXPECT_EQ(tableValue<int32_t>(room, "clientFormation", -1), 3);
    EXPECT_FALSE(room.contains("serverFlag")) << "the guest writes the host's keys";
    EXPECT_EQ(PlayerPrefs::getInt("Player2Flag"), 17);
    EXPECT_EQ(PlayerPrefs::getInt("Player2Formation"), 3);
    EXPECT_EQ(text("OpponentName"), "Remote");
    EXPECT_EQ(text("Title"), "Loading Game...");
    EXPECT_TRUE(AvatarRandomizer::matchIsFound);
    // 1 + 1.8 = 2.8 s is still short of the 3 s wait; the 0.4 s further down makes it 3.2 s.
    seconds(1.8);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl") << "3 s after the meeting, not before";
    seconds(0.4);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
}

// The guest's arrival can come with the news that the room is open, before the waiting screen exists.
TEST_F(LobbyTest, AGuestWhoJoinsTheRoomAsItOpensIsMetAllTheSame) {
    service().remote().setNickname("Early");
    service().remote().setPlayerProperties({{"Flag", 21}, {"Formation", 1}});
    PlayerPrefs::setInt("PlayerFlag", 5);
    ASSERT_TRUE(eng::SceneManager::loadNow("Login-c#"));
    bool joined = false;
    // The remote tries again after every single frame, so it gets in as early as possible; 30
    // frames bound the wait.
    for (int frame = 0; frame < 30 && !joined; ++frame) {
        frames(1);
        joined = service().remote().joinRandomRoom(); // the first frame the room stands on the server
    }
    ASSERT_TRUE(joined);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Login-c#") << "the guest must beat the waiting screen";
    seconds(1);
    EXPECT_TRUE(service().isMasterClient());
    EXPECT_EQ(tableValue<int32_t>(service().remote().room()->properties, "clientFlag", -1), 21);
    EXPECT_EQ(text("OpponentName"), "Early");
    seconds(2.5);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
}

TEST_F(LobbyTest, AGuestJoinsTheWaitingRoomAndPublishesTheHostsTeam) {
    service().remote().setNickname("Host");
    service().remote().setPlayerProperties(
        {{"Flag", 9}, {"Formation", 4}, {"AvatarUrl", "http://pics/h.png"}});
    // The remote's room has to stand before this player enters, otherwise the random join fails
    // and this player becomes the host.
    service().remote().hostRoom();
    enterLobby();
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl");
    seconds(0.2);
    EXPECT_FALSE(service().isMasterClient());
    auto room = service().remote().room()->properties;
    EXPECT_EQ(tableValue<int32_t>(room, "serverFlag", -1), 9);
    EXPECT_EQ(tableValue<int32_t>(room, "serverFormation", -1), 4);
    EXPECT_FALSE(room.contains("clientFlag"));
    EXPECT_EQ(PlayerPrefs::getInt("Player2Flag"), 9);
    EXPECT_EQ(text("OpponentName"), "Host");
    EXPECT_EQ(BackendManager::GetInstanse().opponentAvatarUrl, "http://pics/h.png");
}

TEST_F(LobbyTest, TheNameBoxShowsAStoredNameUncut) {
    PlayerPrefs::setString("PlayerName", "FifteenCharName");
    enterLobby();
    EXPECT_EQ(service().nickname(), "FifteenCharName");
}

TEST_F(LobbyTest, WithoutAStoredNameTheNameBoxMakesOne) {
    enterLobby();
    const std::string made = service().nickname();
    // Searching backwards from position 0 is a starts-with test. It must stop the test on failure,
    // because the number is parsed from index 7, right after "Player_".
    ASSERT_EQ(made.rfind("Player_", 0), 0u) << made;
    int number = std::stoi(made.substr(7));
    EXPECT_GE(number, 1000);
    EXPECT_LE(number, 9998);
}

TEST_F(LobbyTest, ALoggedInPlayerGoesByTheCloudProfilesNameCutForTheBox) {
    BackendManager::GetInstanse().playerName = "Cloud Profile Name"; // 18 characters
    PlayerPrefs::setString("PlayerName", "Cloud Profile Name");
    enterLobby();
    // The backend object is shared, so its name is cleared to keep it out of later tests.
    BackendManager::GetInstanse().playerName.clear();
    EXPECT_TRUE(eng::Log::contains("playerNameChars: 18"));
    // Twelve of the 18 characters remain: six in "Cloud " and six in "Profil".
    EXPECT_TRUE(eng::Log::contains("defaultName: Cloud Profil"));
    EXPECT_EQ(service().nickname(), "Cloud Profile Name") << "the stored name, shown uncut, wins";
}

TEST_F(LobbyTest, AnEmptyNameChangesNothing) {
    PlayerPrefs::setString("PlayerName", "Kept");
    enterLobby();
    NameInputField field;
    field.SetPlayerName("");
    EXPECT_TRUE(eng::Log::contains("Player name is empty or null"));
    EXPECT_EQ(PlayerPrefs::getString("PlayerName"), "Kept");
    EXPECT_EQ(service().nickname(), "Kept");
    field.SetPlayerName("Chosen");
    EXPECT_EQ(PlayerPrefs::getString("PlayerName"), "Chosen");
    EXPECT_EQ(service().nickname(), "Chosen");
}

TEST_F(LobbyTest, CancellingLeavesTheServiceAndGoesBackToTheSetUpScreen) {
    enterLobby();
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl");
    tap("Btn-Cancel");
    EXPECT_TRUE(eng::Log::contains("Clicked on: Btn-Cancel"));
    EXPECT_FALSE(service().isConnected());
    seconds(0.7);
    // A log line quoting the scene's name counts as much as the loaded scene, so the test does not
    // depend on that scene being available here.
    EXPECT_TRUE(eng::SceneManager::activeSceneName() == "Config-c#" || eng::Log::contains("'Config-c#'"))
        << "the set-up screen is asked for";
}

TEST_F(LobbyTest, AFailedConnectShowsTheNoConnectionDialog) {
    service();
    // Loaded directly, because enterLobby would run half a second and get past the connect that
    // has to fail.
    ASSERT_TRUE(eng::SceneManager::loadNow("Login-c#"));
    // The name box starts the connect 0.1 s in; the service fails to answer it.
    for (int i = 0; i < 30 && !service().hasSession(); ++i) {
        frames(1);
    }
    ASSERT_FALSE(service().isConnected());
    // Dropped after the session starts but before it is connected, which makes this a failed
    // connect and not a lost connection.
    service().dropConnection(RealtimeDisconnectCause::ConnectFailed);
    seconds(0.2);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Login-c#");
    EXPECT_NE(GameObject::find("ConnectionLostPad"), nullptr);
    EXPECT_EQ(GameObject::find("LoginPad"), nullptr) << "the login pad gives way to the dialog";
    tap("Btn-Retry");
    seconds(0.5);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl")
        << "the retry connected and opened a room";
}

TEST_F(LobbyTest, AReturnToASeatThatIsGoneIsToldOnTheWaitingScreenToo) {
    // The service hosts no room "r9", and the time of 180 has not run out, so the ticket is
    // dropped because the seat is gone and not because of its age.
    OpenMatch::remember({"r9", 2, "00112233445566778899aabbccddeeff", 30}, 180);
    OpenMatch::setReturning(true);
    enterLobby();
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "MatchMaking_tpl") << "it looks for a new opponent";
    EXPECT_FALSE(OpenMatch::stored());
    const auto toast = eng::Toast::current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "That match is over. Looking for an opponent...");
}

TEST_F(LobbyTest, FormationKeysOfTheRoomReachTheLineUp) {
    // The client: "clientFormation" is its own team, "serverFormation" the other's.
    service().remote().hostRoom();
    PlayerPrefs::setInt("GameMode", 3);
    enterLobby();
    seconds(3.5);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
    service().remote().setRoomProperties({{"serverFormation", 3}, {"clientFormation", 1}});
    seconds(0.1);
    EXPECT_EQ(PlayerAI::playerFormation, 1);
    EXPECT_EQ(PlayerAI::player2Formation, 3);
    // Only one key is sent; the refused 9 leaves the 3 from the update before it in place.
    service().remote().setRoomProperties({{"serverFormation", 9}});
    seconds(0.1);
    EXPECT_EQ(PlayerAI::player2Formation, 3) << "not a formation: ignored";
    EXPECT_TRUE(eng::Log::contains("Room property serverFormation is not a formation: 9"));
}
