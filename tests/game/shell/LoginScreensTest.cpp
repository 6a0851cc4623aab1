/*
 * Drives the "Startup" and "Menu-c#" scenes through login, failed login, time-out, profile and
 * logout, with the game's own requests answered by a CloudServer that the fixture owns. Tests set
 * preferences and the SocialSdk behaviour first, load a scene, then tap buttons and run frames
 * until the answer has changed the screen. Login state lives in the BackendManager singleton,
 * which outlasts scenes and tests and so has to be reset by hand.
 */
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/BuildList.h"
#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"
#include "game/shell/InitManager.h"
#include "game/shell/MenuController.h"
#include "services/social/SocialSdk.h"
#include "tests/game/shell/CloudServer.h"
#include "tests/support/TempPrefs.h"

#include <httplib.h>

#include <thread>

using eng::GameObject;
using eng::InputEvent;
using eng::PlayerPrefs;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class LoginScreensTest : public TempPrefs {
  protected:
    // The engine is created before its physics and the scenes are set up. The singleton keeps its
    // login flag and name from an earlier test, so both are cleared; a leftover login would change
    // what the first scene shows.
    void SetUp() override {
        TempPrefs::SetUp();
        eng::Log::clear();
        eng::Toast::clear();
        engine_ = std::make_unique<eng::Engine>();
        engine_->setPhysics(std::make_unique<eng::Box2DWorld>());
        scenes::registerScenes();
        SocialSdk::reset();
        SocialSdk::configure("browser");
        auto& manager = BackendManager::GetInstanse();
        manager.isLoggedIn = false;
        manager.playerName.clear();
    }
    // The engine goes first, so scene objects are gone before the test's preferences are taken
    // down.
    void TearDown() override {
        engine_.reset();
        BackendManager::GetInstanse().isLoggedIn = false;
        TempPrefs::TearDown();
    }

    void frame(std::vector<InputEvent> events = {}, float seconds = kFrame) {
        engine_->runFrame(seconds, events);
    }
    // Frames at the pace of real time until the condition holds (service answers come in between).
    bool framesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default 600 passes advance the engine by 20 s but sleep only 5 ms each, at least 3 s in
        // total, which gives the server time to answer.
        for (int i = 0; i < limit && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }
    // Press and release go into two separate frames at the object's current screen position. The
    // object must be found and a main camera must exist, as neither pointer is checked.
    void tap(const char* name) {
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(GameObject::find(name)->transform().position());
        frame({InputEvent{InputEvent::Type::PointerDown, 0, {p.x, p.y}}});
        frame({InputEvent{InputEvent::Type::PointerUp, 0, {p.x, p.y}}});
    }
    // Rests on find() passing over objects that are switched off, so a hidden pad reads as not
    // active.
    static bool active(const char* name) { return GameObject::find(name) != nullptr; }
    static std::string text(const char* name) {
        auto* object = GameObject::find(name);
        auto* mesh = object ? object->getComponent<eng::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<none>";
    }

    // Declared before the engine and therefore destroyed after it, so the server is still there
    // while scenes are running.
    CloudServer cloud_;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(LoginScreensTest, FirstLaunchShowsThePadAndAGuestTapLogsInAndOpensTheMenu) {
    ASSERT_TRUE(eng::SceneManager::loadNow("Startup"));
    frame();
    EXPECT_TRUE(active("LoginPad"));
    EXPECT_FALSE(active("LoadingCanvas"));
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::ShortenedWaitTime), 6);
    EXPECT_EQ(eng::Time::targetFrameRate(), 30);

    tap("GuestBtn");
    EXPECT_TRUE(active("LoginPad")) << "acts after its second";
    ASSERT_TRUE(framesUntil([] { return eng::SceneManager::activeSceneName() == "Menu-c#"; }));
    EXPECT_TRUE(BackendManager::GetInstanse().isLoggedIn);
    // This stored value is what lets the next launch skip the pad, as the following test shows.
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::LoggedType), "Guest");
    CloudServer::settle();
}

TEST_F(LoginScreensTest, StoredGuestLoginGoesStraightToTheMenuAndAFailedOneBackToThePad) {
    // The stored type alone starts the login: no button is tapped, and the loading canvas takes
    // the place of the pad.
    PlayerPrefs::setString(prefkeys::LoggedType, "Guest");
    ASSERT_TRUE(eng::SceneManager::loadNow("Startup"));
    frame();
    EXPECT_FALSE(active("LoginPad"));
    EXPECT_TRUE(active("LoadingCanvas"));
    ASSERT_TRUE(framesUntil([] { return eng::SceneManager::activeSceneName() == "Menu-c#"; }));
    CloudServer::settle();

    // The first half left the singleton logged in. Without this reset the second Startup wouldn't
    // need the server, and the failure below wouldn't occur.
    BackendManager::GetInstanse().isLoggedIn = false;
    // A local port on which no server is expected, so the connection fails instead of being
    // answered.
    BackendClient::setAddress("http://127.0.0.1:1");
    ASSERT_TRUE(eng::SceneManager::loadNow("Startup"));
    ASSERT_TRUE(framesUntil([] { return active("LoginPad"); }));
    ASSERT_TRUE(eng::Toast::current());
    // rfind() with position 0 tests for a prefix. The connection error that follows it can vary,
    // so it isn't compared.
    EXPECT_EQ(eng::Toast::current()->text.rfind("Could not log in to the game server: ", 0), 0u);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Startup");
}

TEST_F(LoginScreensTest, SocialLoginTimesOutAfterThirtyRealSecondsEvenInOneLongFrame) {
    // Has to be configured before the load, because the stored "Facebook" type begins the login
    // without a tap.
    SocialSdk::configure("timeout");
    PlayerPrefs::setString(prefkeys::LoggedType, "Facebook");
    ASSERT_TRUE(eng::SceneManager::loadNow("Startup"));
    frame();
    auto* init = GameObject::find("InitManager")->getComponent<InitManager>();
    EXPECT_TRUE(init->facebookIsLoggingIn());
    // 29.5 s stays under the limit of 30 even with the first short frame added; the 0.6 s below
    // brings the sum to at least 30.1 s and passes it.
    frame({}, 29.5f); // game time is capped per frame; the time-out counts real time
    EXPECT_FALSE(active("LoginPad"));
    frame({}, 0.6f);
    EXPECT_FALSE(init->facebookIsLoggingIn());
    EXPECT_TRUE(active("LoginPad"));
    EXPECT_TRUE(eng::Log::contains("Facebook Timeout"));
    ASSERT_TRUE(eng::Toast::current());
    EXPECT_EQ(eng::Toast::current()->text, "Facebook error");

    SocialSdk::configure("cancel");
    // The toast of the time-out would otherwise still be there and fail the check for silence.
    eng::Toast::clear();
    tap("FacebookBtn");
    ASSERT_TRUE(framesUntil([&] { return !init->facebookIsLoggingIn() && active("LoginPad"); }, 120));
    EXPECT_FALSE(eng::Toast::current()) << "a cancel is silent";
}

TEST_F(LoginScreensTest, SocialSignInAsAnAccountLogsInWithItsFirstName) {
    // The account is made through the stand-in's own sign-up page, as a player would.
    httplib::Client client(cloud_.server().url());
    auto made =
        client.Post("/social/signup",
                    "username=lea&first_name=Lea&password=secret9&redirect_uri=http://127.0.0.1:9/cb&state=x",
                    "application/x-www-form-urlencoded");
    // A failed connection gives an empty result, hence the first test. The client doesn't follow
    // redirects by default, so the 302 itself is seen and nothing needs to listen at the redirect
    // target.
    ASSERT_TRUE(made && made->status == 302);
    // The name and password must match those posted above.
    SocialSdk::configure("account:lea:secret9");
    ASSERT_TRUE(eng::SceneManager::loadNow("Startup"));
    frame();
    tap("FacebookBtn");
    ASSERT_TRUE(framesUntil([] { return eng::SceneManager::activeSceneName() == "Menu-c#"; }));
    // "Lea" is the first name from the form; the username was "lea".
    EXPECT_EQ(BackendManager::GetInstanse().playerName, "Lea");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::LoggedType), "Facebook");
    EXPECT_NE(BackendManager::GetInstanse().avatarMyUrl.find("/social/picture/"), std::string::npos);
    CloudServer::settle();
}

TEST_F(LoginScreensTest, MenuShowsTheProfileAndLeaderboardAndLogoutWipesIt) {
    // Loading the menu directly passes over Startup, so nobody has logged in.
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    frame();
    EXPECT_EQ(text("ProfileBtn-Label"), "Profile");
    auto* menu = GameObject::find("MenuController")->getComponent<MenuController>();
    EXPECT_EQ(menu->usernameTv->text, "You are not logged in");
    menu->showProfilePanel();
    EXPECT_EQ(text("LeaderBoardTitle"), "Login to see Leaderboard");
    // Opening the panel while logged out must send nothing; the count of one request further down
    // also relies on it.
    EXPECT_FALSE(eng::Log::contains("sending get leaderboard request"));
    menu->hideProfilePanel();

    // gameMode_6 while logged out shows the login pad and writes nothing.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    tap("gameMode_6");
    ASSERT_TRUE(framesUntil([] { return active("LoginPad"); }, 60));
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::GameMode));
    for (int i = 0; i < 50; ++i) {
        frame();
    }
    tap("GuestBtn");
    ASSERT_TRUE(framesUntil([] { return BackendManager::GetInstanse().isLoggedIn; }));
    EXPECT_TRUE(eng::Log::contains("Loggined succesfully"));
    EXPECT_FALSE(active("LoginPad"));
    CloudServer::settle();
    // Set directly on the manager to get a name longer than the button shows: of its 15 characters
    // the label keeps 12, "Fifteen Lett", while the profile text keeps them all.
    BackendManager::GetInstanse().playerName = "Fifteen Letters";
    // Written before the cloud update and the refresh, so that both come after the new win count.
    PlayerPrefs::setInt(prefkeys::PlayerNormalWins, 3);
    BackendRequester::updateCloudData(nullptr);
    CloudServer::settle();
    menu->refreshDisplay();
    frame();
    EXPECT_EQ(text("ProfileBtn-Label"), "Fifteen Lett");
    EXPECT_EQ(menu->usernameTv->text, "Fifteen Letters");
    EXPECT_EQ(text("PlayerWins"), "3");
    EXPECT_EQ(text("PlayerXpPoint"), "1050/2500");

    menu->showProfilePanel();
    // Rows come with the server's answer, so the flag is awaited before boardItems is touched.
    ASSERT_TRUE(framesUntil([&] { return menu->isLeaderBoardReceived; }));
    ASSERT_EQ(menu->boardItems.size(), 1u);
    EXPECT_EQ(menu->boardItems[0]->name(), "BoardItem0");
    // The text sits on the row's first child, not on the row object itself.
    auto* row = menu->boardItems[0]->transform().children().front()->gameObject().getComponent<eng::UIText>();
    EXPECT_EQ(row->text.rfind("1st - \"", 0), 0u) << row->text;
    // The same 1050 as in the profile label above, so both displays must agree. The name between
    // the quotes is left open.
    EXPECT_TRUE(row->text.ends_with("\" : 1050XP")) << row->text;
    menu->hideProfilePanel();
    menu->showProfilePanel(); // received rows are not asked for again
    // One request covers three openings: the first was logged out and the last reused the rows.
    EXPECT_EQ(eng::Log::count("sending get leaderboard request"), 1u);

    for (int i = 0; i < 50; ++i) {
        frame();
    }
    tap("LogoutBtn");
    ASSERT_TRUE(framesUntil([] { return !BackendManager::GetInstanse().isLoggedIn; }, 60));
    // The flag can fall before the display has caught up, so one more frame runs ahead of the
    // checks.
    frame();
    // Logout removes every preference, not just the login type, and the win count therefore shows
    // "0" again.
    EXPECT_TRUE(PlayerPrefs::all().empty());
    EXPECT_TRUE(menu->boardItems.empty());
    EXPECT_EQ(text("PlayerWins"), "0");
}

} // namespace
