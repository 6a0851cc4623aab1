/*
 * Checks how a stored language code becomes the texts and the index that LanguageManager hands
 * out. The plain fixture writes the preference and calls readStoredLanguage() by hand, while the
 * scene fixture leaves the reading to a LanguageManager component in a loaded scene. Both work on
 * the static currentLang, so a preference written after the last reading has no effect until the
 * next one.
 */
#include "game/shell/LanguageManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

class LanguageManagerTest : public TempPrefs {
  protected:
    // currentLang is static and outlives each test, so it is cleared here; otherwise a Spanish
    // test would leave its texts to the next one. The log is cleared because one test asserts that
    // a warning is absent.
    void SetUp() override {
        TempPrefs::SetUp();
        LanguageManager::currentLang.clear();
        eng::Log::clear();
    }
};

TEST_F(LanguageManagerTest, BeforeAnyLanguageManagerStartedTextsAreEmpty) {
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "");
    // Index 0 is also the index of English, so it can't tell "no language yet" from "EN".
    EXPECT_EQ(LanguageManager::getLangIndex(), 0);
}

TEST_F(LanguageManagerTest, FirstLaunchIsEnglish) {
    LanguageManager::readStoredLanguage();
    EXPECT_EQ(LanguageManager::currentLang, "EN");
    EXPECT_EQ(LanguageManager::getLangIndex(), 0);
    EXPECT_EQ(LanguageManager::Translate("LANG_OPTIONS_ON"), "On");
    EXPECT_EQ(LanguageManager::Translate("Leaderboard"), "Global \n Ranking");
    EXPECT_FALSE(eng::Log::contains("Unknown language code"));
}

TEST_F(LanguageManagerTest, StoredSpanishChoice) {
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    LanguageManager::readStoredLanguage();
    EXPECT_EQ(LanguageManager::getLangIndex(), 1);
    // "En" is the Spanish word for "On" here, not a language code.
    EXPECT_EQ(LanguageManager::Translate("LANG_OPTIONS_ON"), "En");
    EXPECT_EQ(LanguageManager::Translate("LANG_FREECOIN_VIDEONOTLOADED"), "Video Ad is not ready.");
    EXPECT_EQ(LanguageManager::Translate("Leaderboard"), "Campeon \n Mundial");
    // Keys are matched with their case, and a key that isn't found gives an empty text rather than
    // the key itself.
    EXPECT_EQ(LanguageManager::Translate("leaderboard"), "");
}

TEST_F(LanguageManagerTest, ChoiceLastsUntilTheNextLanguageManagerStarts) {
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    LanguageManager::readStoredLanguage();
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "EN");
    // The preference already says "EN", but Translate() follows the language that was read last.
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "Tienda");
    LanguageManager::readStoredLanguage();
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "Shop");
}

TEST_F(LanguageManagerTest, UnknownStoredCodeGivesEmptyTextsAndWarning) {
    // "sp" differs from the known "SP" in case alone and still counts as unknown.
    for (const char* code : {"FR", "sp", ""}) {
        SCOPED_TRACE(code);
        eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, code);
        LanguageManager::readStoredLanguage();
        EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "");
        EXPECT_EQ(LanguageManager::getLangIndex(), 0);
        // The log isn't cleared between rounds; the quoted code in the message ties each warning
        // to its own round.
        EXPECT_TRUE(eng::Log::contains(eng::cat("Unknown language code \"", code, "\"")));
    }
}

namespace {

// Records the text it sees on its first frame, as a scene text would.
class TextProbe : public eng::Behaviour {
  public:
    void start() override { seen = LanguageManager::Translate("LANG_SHOP"); }
    std::string seen;
};

} // namespace

class LanguageManagerScene : public LanguageManagerTest {
  protected:
    // The frame after the load is what runs the probe's start(). Read the result before the next
    // load, which builds another probe.
    TextProbe* openScene(const std::string& name) {
        EXPECT_TRUE(eng::SceneManager::loadNow(name));
        engine.runFrame(1.0f / 30);
        return eng::GameObject::find("Probe")->getComponent<TextProbe>();
    }

    static void buildScene(bool withLanguageManager) {
        // The probe is added before the manager, so a right text in it doesn't depend on the
        // manager having been added first.
        eng::GameObject::create("Probe")->addComponent<TextProbe>();
        if (withLanguageManager) {
            eng::GameObject::create("LanguageManager", "LanguageManager")->addComponent<LanguageManager>();
        }
    }

    eng::Engine engine;
};

TEST_F(LanguageManagerScene, StoredChoiceIsCurrentBeforeTheFirstFrameAndOutlivesTheScene) {
    eng::SceneManager::registerScene("Menu-c#", 1, [] { buildScene(true); });
    eng::SceneManager::registerScene("ShopCard", 13, [] { buildScene(false); });
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    EXPECT_EQ(openScene("Menu-c#")->seen, "Tienda");

    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "EN");
    // This scene has no LanguageManager, so nobody reads the new "EN" and Spanish stays. The
    // return to the menu brings a new manager, which reads it.
    EXPECT_EQ(openScene("ShopCard")->seen, "Tienda");
    EXPECT_EQ(openScene("Menu-c#")->seen, "Shop");
}
