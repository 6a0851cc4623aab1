/*
 * Checks what leaves the game through DesktopOpener and how the MoreGames screen gets there. A
 * test handler takes the place of the desktop's and records the targets it is given, so nothing is
 * really opened. The first test calls the opener directly; the others load the scene, tap its
 * buttons and compare the recorded targets, the log and the active scene. The handler outlives a
 * single test, so it is cleared at the end.
 */
#include "game/shell/DesktopOpener.h"
#include "game/shell/ServiceSettings.h"
#include "game/shell/SharingSystem.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BuildList.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

using eng::GameObject;
using Type = eng::InputEvent::Type;

TEST(DesktopOpener, HandsOnlyWebAddressesAndAbsoluteFilesToTheHandler) {
    struct Case {
        const char* target;
        bool opened;
    };
    std::vector<std::string> opened;
    // The lambda holds a reference to the local list, so it must be removed before this test
    // returns.
    DesktopOpener::setHandler([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    for (const Case& c :
         {Case{"https://brassfield.example/", true}, Case{"http://localhost:8420/", true},
          Case{"/home/player/.local/share/brassfield/gameshot.png", true}, Case{"--help", false},
          Case{"file:///etc/passwd", false}, Case{"gameshot.png", false},
          Case{"https://a.example/ --new-window", false}, Case{"", false}}) {
        opened.clear();
        EXPECT_EQ(DesktopOpener::open(c.target), c.opened) << c.target;
        // The return value alone is not enough: a refused target must not reach the handler, and
        // an accepted one must reach it exactly once.
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.target;
    }
    DesktopOpener::setHandler({});
}

// The "MoreGames" screen, with the share, rate and link buttons, driven by taps.
class MoreGamesScreenTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // The share picture goes next to the test's preferences file, where the share test also
        // looks for gameshot.png.
        eng::Screenshot::setDataFolder(prefsFile().parent_path().string());
        DesktopOpener::setHandler([this](const std::string& target) {
            opened_.push_back(target);
            return true;
        });
        // A fatal failure here makes gtest skip the test body, so no button is tapped on a scene
        // that did not load.
        ASSERT_TRUE(eng::SceneManager::loadNow("MoreGames"));
        frames(1);
    }
    void TearDown() override {
        DesktopOpener::setHandler({});
        ScreenFixture::TearDown();
    }

    std::vector<std::string> opened_;
};

TEST_F(MoreGamesScreenTest, RateAndLinkButtonsOpenTheBuildSettingsAddressesAndBackLeaves) {
    // DesktopOpener refuses an empty target, so without a store link the list expected below could
    // not come about.
    ASSERT_FALSE(ServiceSettings::androidStoreLink().empty());
    tap("Btn-03");
    EXPECT_TRUE(eng::Log::contains("Ready to Rate!"));
    tap("Btn-Web");
    tap("Btn-Store");
    EXPECT_EQ(opened_,
              (std::vector<std::string>{ServiceSettings::androidStoreLink(), ServiceSettings::webLink(),
                                        ServiceSettings::androidStoreLink()}));
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "MoreGames")
        << "the rate button does not reload the screen";
    // Btn-Back needs a scene to go to; an empty one is enough, as just the switch is checked.
    eng::SceneManager::registerScene("Menu-c#", 1, [] {});
    tap("Btn-Back");
    frames(1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Menu-c#");
}

TEST_F(MoreGamesScreenTest, ShareTakesOneScreenshotPerTwoSecondsAndOpensItWhenWritten) {
    const std::string picture = eng::Screenshot::dataFolder() + "/gameshot.png";
    tap("Btn-Share");
    tap("Btn-Share"); // within its 2 s: ignored
    frames(38);
    EXPECT_FALSE(eng::Log::contains("Save Completed!!")) << "the capture is given 1.5 s";
    frames(8);
    EXPECT_EQ(eng::Log::count("Save Completed!! " + picture), 1u);
    // headless, nothing draws the capture: the texts alone are shared
    EXPECT_TRUE(eng::Log::contains("File exist : False"));
    EXPECT_TRUE(eng::Log::contains("I'm enjoying Brassfield !!\n" + ServiceSettings::androidStoreLink()));
    EXPECT_TRUE(opened_.empty());

    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the next tap.
    std::ofstream(picture) << "png";
    frames(15); // past the gate's 2 s
    tap("Btn-Share");
    frames(48);
    EXPECT_TRUE(eng::Log::contains("File exist : True"));
    EXPECT_EQ(opened_, (std::vector<std::string>{picture}));
}
