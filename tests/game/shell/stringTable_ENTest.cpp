/*
 * Checks the English string table against fixed expectations: its size, the presence of keys used
 * from code, exact texts, and the result for an unknown key. Lookups go through getTranslated,
 * while entries() gives direct access to the table. An unknown key must not stop the game: it
 * yields an empty text and a warning in the log.
 */
#include "game/shell/stringTable_EN.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

TEST(stringTable_EN, HoldsAllTexts) {
    // Adding or removing a text means changing this number, and the same number in the Spanish
    // test.
    EXPECT_EQ(stringTable_EN::entries().size(), 104u);
}

TEST(stringTable_EN, HoldsEveryKeyThatCodeNames) {
    const char* keys[] = {"LANG_FREECOIN_1",
                          "LANG_FREECOIN_2",
                          "LANG_FREECOIN_CLAIM",
                          "LANG_FREECOIN_VIDEONOTLOADED",
                          "LANG_NEXT_PRIZE_IN",
                          "LANG_PURCHASED",
                          "LANG_NEW_STADIUM_REQ_LEVEL",
                          "LANG_UNLOCK_NEW_STADIUM",
                          "LANG_LOCKED_NEW_STADIUM",
                          "LANG_UPGRADE",
                          "LANG_UPGRADE_MAXED",
                          "LANG_CRAZYMODE_HELP",
                          "LANG_TOUR_BTN_START",
                          "LANG_TOUR_BTN_CONTINUE",
                          "LANG_TOUR_BTN_FINISH",
                          "LANG_TOUR_BTN_EXIT"};
    for (const char* key : keys) {
        EXPECT_TRUE(stringTable_EN::entries().contains(key)) << key;
    }
    // These keys are put together from a number, LANG_LEAGUE_RULE_0 to LANG_LEAGUE_RULE_8, so a
    // search for the full key would not find such a use.
    for (int rule = 0; rule <= 8; ++rule) {
        const std::string key = "LANG_LEAGUE_RULE_" + std::to_string(rule);
        EXPECT_TRUE(stringTable_EN::entries().contains(key)) << key;
    }
}

TEST(stringTable_EN, KeepsLineBreaksAndSurroundingSpaces) {
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"LANG_SINGLE_PLAYER", "Local \n Leagues"},
        {"LANG_FREECOIN_1", " Free coins every "},
        {"LANG_NEXT_PRIZE_IN", "Next prize in: "},
        {"LANG_GAME_PAUSED", "... Paused ..."},
        {"LANG_BUY_NEW_TEAM", "Buy & Updrade Teams"},
        {"LANG_LEAGUE_RULE_8", "Win by a difference of 2 goals (2-0, 3-1, ...)"},
        {"Leaderboard", "Global \n Ranking"},
    };
    for (const Case& c : cases) {
        // The comparison is exact, so the spaces around a line break and at the ends count as part
        // of the text.
        EXPECT_EQ(stringTable_EN::getTranslated(c.key), c.text) << c.key;
    }
}

TEST(stringTable_EN, UnknownKeyGivesEmptyTextAndWarning) {
    eng::Log::clear();
    EXPECT_EQ(stringTable_EN::getTranslated("lang_shop"), "");
    EXPECT_TRUE(eng::Log::contains("No EN text for key \"lang_shop\""));
    // The same key in capitals is found, which shows that the miss above was down to case alone.
    EXPECT_EQ(stringTable_EN::getTranslated("LANG_SHOP"), "Shop");
}
