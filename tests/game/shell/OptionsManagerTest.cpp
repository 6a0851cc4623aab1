/*
 * Taps through the "Options" scene and checks that language, music and CPU level are stored at
 * once and shown on the buttons. Taps count only once OptionsManager::canTap has opened, so most
 * tests run 31 frames before the first one. Texts follow a new language on the next visit, while
 * the preview picture changes immediately. Language, tap gate and music flag are static and
 * survive scene loads.
 */
#include "game/shell/OptionsManager.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/scenes/BuildList.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/MusicPlayer.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using eng::GameObject;
using eng::PlayerPrefs;
using Type = eng::InputEvent::Type;

// The real "Options" scene, driven by taps.
class OptionsManagerTest : public ScreenFixture {
  protected:
    // Both are static. A gate left open by an earlier test would let the early tap through, and a
    // leftover index would start on the wrong language.
    void SetUp() override {
        ScreenFixture::SetUp();
        OptionsManager::canTap = false;
        OptionsManager::langIndex = 0;
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        // Two of these tests store Spanish; clearing the static keeps it out of other tests in the
        // same program.
        LanguageManager::currentLang.clear();
    }

    // Each call loads the scene anew, so a reference from an earlier call must not be used
    // afterwards. The scene has to contain an OptionsManager, as the result of the search is
    // dereferenced directly.
    OptionsManager& open() {
        EXPECT_TRUE(eng::SceneManager::loadNow("Options"));
        return *GameObject::findObjectOfType<OptionsManager>();
    }
    // a tap, then the press animation ends and the gate reopens
    void tapAndSettle(const char* name) {
        tap(name);
        frames(10);
    }
    static std::string text(const char* name) {
        return GameObject::find(name)->getComponent<eng::TextMesh>()->text;
    }
    // Returns the raw pointer, so comparisons ask for the very same texture object, not for an
    // equal picture.
    static const eng::Texture* picture(const char* name) {
        return GameObject::find(name)->getComponent<eng::MeshRenderer>()->material.texture.get();
    }
};

TEST_F(OptionsManagerTest, FreshInstallShowsEnglishAndMusicOnAndOpensTheGateAfterASecond) {
    auto& options = open();
    frames(1);
    EXPECT_EQ(text("OptionsTitle"), "Options");
    EXPECT_EQ(picture("LangPreviewPlane"), options.langTextures[0].get());
    // Entry 0 marks the chosen button and entry 1 the other one; switching music off swaps them.
    EXPECT_EQ(picture("MusicBtn-On"), options.checkTextures[0].get());
    EXPECT_EQ(picture("MusicBtn-Off"), options.checkTextures[1].get());
    EXPECT_EQ(text("Btn-CpuLevel-Label"), "CPU: Classic");
    EXPECT_FALSE(OptionsManager::canTap);
    // With the frame above this makes 28, still short of the gate. The lost tap and its settling
    // frames then carry the scene past it, so the same tap works the second time and the first is
    // shown not to be queued.
    frames(27);
    tapAndSettle("Btn-LNext"); // within the first second: lost
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::GAME_LANGUAGE));
    tapAndSettle("Btn-LNext");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::GAME_LANGUAGE), "SP");
}

TEST_F(OptionsManagerTest, BothArrowsToggleTheLanguageAndEachTapStoresIt) {
    auto& options = open();
    frames(31);
    tapAndSettle("Btn-LNext");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::GAME_LANGUAGE), "SP");
    EXPECT_EQ(OptionsManager::langIndex, 1);
    EXPECT_EQ(picture("LangPreviewPlane"), options.langTextures[1].get());
    EXPECT_EQ(text("OptionsTitle"), "Options") << "texts change from the next scene on";
    tapAndSettle("Btn-LPrev");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::GAME_LANGUAGE), "EN");
    EXPECT_EQ(picture("LangPreviewPlane"), options.langTextures[0].get());
    // A step back from English (0) wraps round to Spanish (1), so with two languages both arrows
    // do the same.
    tapAndSettle("Btn-LPrev");
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::GAME_LANGUAGE), "SP");

    // the next visit reads it: texts in Spanish, the preview on Spanish
    auto& again = open();
    frames(1);
    EXPECT_EQ(text("OptionsTitle"), "Opciones");
    EXPECT_EQ(text("MusicBtn-On-Label"), "En");
    EXPECT_EQ(picture("LangPreviewPlane"), again.langTextures[1].get());
    EXPECT_EQ(text("Btn-CpuLevel-Label"), "CPU: Clásico");
}

TEST_F(OptionsManagerTest, MusicButtonsStoreTheChoiceAndTheNextSceneFollowsIt) {
    auto& options = open();
    frames(31);
    tapAndSettle("MusicBtn-Off");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GlobalMusicPlay), 0);
    EXPECT_FALSE(MusicPlayer::globalMusicPlayFlag);
    EXPECT_EQ(picture("MusicBtn-On"), options.checkTextures[1].get());
    EXPECT_EQ(picture("MusicBtn-Off"), options.checkTextures[0].get());
    // Done leaves for the menu after 0.75 s; the menu is silent
    eng::SceneManager::registerScene("Menu-c#", 1, [] {});
    // The tap, its 10 settling frames and 10 more still end in "Options"; another 10 reach the
    // menu. The two checks thus enclose the delay from both sides.
    tapAndSettle("Btn-Done");
    frames(10);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Options");
    frames(10);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Menu-c#");
    // The player outlives scene loads, so this pointer is still good for the last check, two scene
    // changes later.
    auto* music = MusicPlayer::instance()->gameObject().getComponent<eng::AudioSource>();
    EXPECT_FALSE(music->isPlaying());

    eng::SceneManager::loadNow("Options");
    frames(31);
    tapAndSettle("MusicBtn-On");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::GlobalMusicPlay), 1);
    EXPECT_TRUE(MusicPlayer::globalMusicPlayFlag);
    tapAndSettle("Btn-Back");
    frames(25);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(OptionsManagerTest, CpuLevelButtonTogglesTheStoredLevel) {
    // With nothing stored the level counts as 0, "Classic". One tap stores 1, "Hard", and the next
    // goes back to 0.
    open();
    frames(31);
    tapAndSettle("Btn-CpuLevel");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::CpuLevel), 1);
    EXPECT_EQ(text("Btn-CpuLevel-Label"), "CPU: Hard");
    tapAndSettle("Btn-CpuLevel");
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::CpuLevel), 0);
    EXPECT_EQ(text("Btn-CpuLevel-Label"), "CPU: Classic");
}
