/*
 * Builds the game's screens in English and Spanish and searches the log for missing texts, then
 * picks Spanish in the options and reads the menu's labels. The language is a stored preference
 * that has to be in place before a scene loads. The language manager also keeps static state,
 * which is cleared after each test.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionsManager.h"
#include "tests/support/ScreenFixture.h"

#include <gtest/gtest.h>

using eng::GameObject;
using eng::PlayerPrefs;

namespace {

// A missing object gives a readable marker instead of a null access, so the failed comparison
// names it. An object that is found must carry a TextMesh.
std::string textOf(const char* name) {
    auto* object = GameObject::find(name);
    return object ? object->getComponent<eng::TextMesh>()->text : "<" + std::string(name) + " not found>";
}

} // namespace

class ScreenTextsTest : public ScreenFixture {
  protected:
    void TearDown() override {
        LanguageManager::currentLang.clear();
        ScreenFixture::TearDown();
    }
};

// A key missing from a table shows as an empty label, so every screen is built in both languages.
TEST_F(ScreenTextsTest, EveryScreenFindsATextForEachOfItsKeysInBothLanguages) {
    const char* screens[] = {"Startup",        "Menu-c#",   "Config-c#",   "LeagueSelection",
                             "Tournament-c#",  "Shop-c#",   "ShopTeam-c#", "ShopFormation-c#",
                             "ShopStadium-c#", "ShopCard",  "Options",     "BuyCoinPack-c#",
                             "TeamUpgrade",    "MoreGames", "Game-c#",     "Penalty-c#"};
    for (const char* language : {"EN", "SP"}) {
        for (const char* screen : screens) {
            // Written again for each screen, so that one screen changing the setting cannot affect
            // the next.
            PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, language);
            // Anything found below then belongs to this screen and language.
            eng::Log::clear();
            ASSERT_TRUE(eng::SceneManager::loadNow(screen)) << screen;
            frames(2);
            // The search depends on the wording of the logged message, such as "No EN text for
            // key", and has to change along with it.
            EXPECT_FALSE(eng::Log::contains(std::string("No ") + language + " text for key"))
                << screen << " in " << language;
        }
    }
}

// Spanish chosen in the options: the menu it leads to reads Spanish, its status bar and extras too.
TEST_F(ScreenTextsTest, TheMenuAfterTheOptionsReadsTheChosenLanguage) {
    // Both are static and may hold values from an earlier test. From index 0, one tap on the next
    // button leads to SP.
    OptionsManager::canTap = false;
    OptionsManager::langIndex = 0;
    ASSERT_TRUE(eng::SceneManager::loadNow("Options"));
    frames(31);
    tap("Btn-LNext");
    frames(10);
    ASSERT_EQ(PlayerPrefs::getString(prefkeys::GAME_LANGUAGE), "SP");
    tap("Btn-Done");
    frames(30);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Menu-c#");
    // The escapes in the third label are the two UTF-8 bytes of an accented a. The s after them is
    // not a hex digit, so the escape ends where it should.
    const struct {
        const char* object;
        const char* shown;
    } texts[] = {
        {"Btn-01-Label", "Tienda"},       {"Btn-02-Label", "Monedas"}, {"Btn-03-Label", "M\xC3\xA1s juegos"},
        {"Btn-05-Label", "Video gratis"}, {"WinsLabel", "Victorias"},  {"LevelLabel", "Nivel"}};
    for (const auto& t : texts) {
        EXPECT_EQ(textOf(t.object), t.shown) << t.object;
    }
}
