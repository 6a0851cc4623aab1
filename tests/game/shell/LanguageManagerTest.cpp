#include "game/shell/LanguageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"
#include "tests/support/TempPrefs.h"

#include <gtest/gtest.h>

class LanguageManagerTest : public TempPrefs {
  protected:
    void SetUp() override {
        TempPrefs::SetUp();
        LanguageManager::currentLang.clear();
        eng::Log::clear();
    }
};

TEST_F(LanguageManagerTest, BeforeAnyLanguageManagerStartedTextsAreEmpty) {
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "");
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
    EXPECT_EQ(LanguageManager::Translate("LANG_OPTIONS_ON"), "En");
    EXPECT_EQ(LanguageManager::Translate("LANG_FREECOIN_VIDEONOTLOADED"), "Video Ad is not ready.");
    EXPECT_EQ(LanguageManager::Translate("Leaderboard"), "Campeon \n Mundial");
    EXPECT_EQ(LanguageManager::Translate("leaderboard"), "");
}

TEST_F(LanguageManagerTest, ChoiceLastsUntilTheNextLanguageManagerStarts) {
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "SP");
    LanguageManager::readStoredLanguage();
    eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, "EN");
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "Tienda");
    LanguageManager::readStoredLanguage();
    EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "Shop");
}

TEST_F(LanguageManagerTest, UnknownStoredCodeGivesEmptyTextsAndWarning) {
    for (const char* code : {"FR", "sp", ""}) {
        SCOPED_TRACE(code);
        eng::PlayerPrefs::setString(prefkeys::GAME_LANGUAGE, code);
        LanguageManager::readStoredLanguage();
        EXPECT_EQ(LanguageManager::Translate("LANG_SHOP"), "");
        EXPECT_EQ(LanguageManager::getLangIndex(), 0);
        EXPECT_TRUE(eng::Log::contains(eng::cat("Unknown language code \"", code, "\"")));
    }
}
