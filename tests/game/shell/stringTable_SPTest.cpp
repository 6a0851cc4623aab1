/*
 * Checks the Spanish string table, mostly against the English one. Both have a fixed table and a
 * second one for scene texts, and in each pair the keys must match one for one. The tests walk the
 * two tables side by side and then look up single texts through getTranslated.
 */
#include "game/shell/stringTable_SP.h"

#include "engine/core/Log.h"
#include "game/shell/stringTable_EN.h"

#include <gtest/gtest.h>

TEST(stringTable_SP, HasTheEnglishKeysAndNoOthers) {
    const auto& spanish = stringTable_SP::entries();
    const auto& english = stringTable_EN::entries();
    ASSERT_EQ(spanish.size(), 104u);
    // Must be fatal: the loop tests just the Spanish iterator for the end, so a shorter English
    // table would be read past its end.
    ASSERT_EQ(spanish.size(), english.size());
    for (auto sp = spanish.begin(), en = english.begin(); sp != spanish.end(); ++sp, ++en) {
        EXPECT_EQ(sp->first, en->first);
        EXPECT_FALSE(sp->second.empty()) << sp->first;
    }
}

TEST(stringTable_SP, KeepsAccentsAndTheEntriesLeftInEnglish) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Accented letters are written as UTF-8 bytes, \xC3\xB3 being an o with an acute accent. A hex
    // escape takes in any hex digits that follow, so a letter from a to f right after one needs a
    // split literal.
    const Case cases[] = {
        {"LANG_ONLINEMODE", "Campe\xC3\xB3n \n Mundial"},
        {"LANG_CRAZYMODE_HELP", "Solo dispara la pelota lo m\xC3\xA1s r\xC3\xA1pido que puedas!"},
        {"LANG_OPTIONS_MUSIC", "M\xC3\xBAsica"},
        {"LANG_FREECOIN_1", " Monedas gratis cada "},
        {"LANG_FREECOIN_VIDEONOTLOADED", "Video Ad is not ready."},
        {"LANG_GAME_UPGRADETEAM", "Upgrade \n your team"},
        {"LANG_OPTIONS_ON", "En"},
        {"Leaderboard", "Campeon \n Mundial"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stringTable_SP::getTranslated(c.key), c.text) << c.key;
    }
}

TEST(stringTable_SP, UnknownKeyGivesEmptyTextAndWarning) {
    eng::Log::clear();
    EXPECT_EQ(stringTable_SP::getTranslated("leaderboard"), "");
    EXPECT_TRUE(eng::Log::contains("No SP text for key \"leaderboard\""));
}

TEST(stringTable_SP, SceneTextsHaveBothLanguagesAndNoKeyOfTheFixedTable) {
    const auto& spanish = stringTable_SP::sceneEntries();
    const auto& english = stringTable_EN::sceneEntries();
    ASSERT_EQ(spanish.size(), english.size());
    for (auto sp = spanish.begin(), en = english.begin(); sp != spanish.end(); ++sp, ++en) {
        EXPECT_EQ(sp->first, en->first);
        EXPECT_FALSE(sp->second.empty()) << sp->first;
        // Checking the English fixed table covers the Spanish one too, as both must hold the same
        // keys.
        EXPECT_EQ(stringTable_EN::entries().count(sp->first), 0u) << sp->first;
    }
    EXPECT_EQ(stringTable_SP::getTranslated("LANG_GAME_GOAL"), "\xC2\xA1GOL!");
    EXPECT_EQ(stringTable_EN::getTranslated("LANG_GAME_GOAL"), "GOAL!");
}
