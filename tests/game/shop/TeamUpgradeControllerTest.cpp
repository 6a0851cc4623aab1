/*
 * Drives the team upgrade screen the way a player would: the tests write a team and balances to
 * the stored preferences, load the scene and tap its buttons. Results are read from two places,
 * the preferences for what was saved and the text objects for what is shown. A purchase is saved
 * at the tap, but the new level appears after a reload, so time has to pass before the texts are
 * read.
 */
#include "game/shop/TeamUpgradeController.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "tests/support/CareerFixture.h"

using eng::PlayerPrefs;

class TeamUpgradeControllerTest : public CareerFixture {
  protected:
    // The preferences are written before the load because the screen takes its team and balances
    // from them. A failed assertion in here leaves this helper, not the calling test.
    void open(int team, int coins, int tokens) {
        PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, team);
        PlayerPrefs::setInt(prefkeys::PlayerMoney, coins);
        PlayerPrefs::setInt(prefkeys::PlayerPowerToken, tokens);
        PlayerPrefs::setInt(prefkeys::PlayerTimeToken, tokens);
        PlayerPrefs::setInt(prefkeys::PlayerAimToken, tokens);
        ASSERT_TRUE(eng::SceneManager::loadNow("TeamUpgrade"));
        frames(2);
    }
    static int stored(const std::string& key) { return PlayerPrefs::getInt(key); }
};

TEST_F(TeamUpgradeControllerTest, PowerIsBoughtLevelByLevelUpToTheMaximum) {
    ASSERT_EQ(TeamsManager::getTeamSettings(5).x, 6);
    open(5, 100000, 1000);
    EXPECT_EQ(textOf("Skill-Power-Price"), "2000");
    EXPECT_EQ(textOf("Skill-Power-TokenCost"), "35");
    EXPECT_EQ(textOf("Skill-Power-Level"), "6 / 10");
    EXPECT_TRUE(eng::Log::contains("teamPower: 6"));

    int coins = 100000, tokens = 1000;
    // The saved value counts upgrades on top of the team's own level 6: the tap at level 6 stores
    // 6 - 5 = 1, and the tap at level 9 stores 4, which makes 10.
    for (int level = 6; level < 10; ++level) {
        ASSERT_TRUE(tap("Btn-PowerUp")) << "level " << level;
        coins -= TeamsManager::getTeamSkillUpgradePrice(level);
        tokens -= TeamsManager::getTeamSkillUpgradeToken(level);
        EXPECT_EQ(stored(prefkeys::PlayerMoney), coins) << "stored at the tap, level " << level;
        EXPECT_EQ(stored(prefkeys::PlayerPowerToken), tokens);
        EXPECT_EQ(stored(prefkeys::teamPowerUp(5)), level - 5);
        seconds(1.6); // the reload, and the gate reopens
    }
    EXPECT_EQ(textOf("Skill-Power-Level"), "10 / 10");
    EXPECT_EQ(textOf("Skill-Power-Price"), "Maxed!");
    EXPECT_EQ(eng::GameObject::find("Btn-PowerUp"), nullptr) << "the button is hidden";
    EXPECT_EQ(stored(prefkeys::PlayerTimeToken), 1000);
}

TEST_F(TeamUpgradeControllerTest, EitherShortBalanceRefusesAndStoresNothing) {
    // Each case misses the price of 2000 coins and 35 tokens on one side: first 5 tokens short
    // with exact coins, then 1 coin short with exact tokens.
    const struct { int coins, tokens; } cases[] = {{2000, 30}, {1999, 35}};
    for (const auto& c : cases) {
        open(5, c.coins, c.tokens);
        ASSERT_TRUE(tap("Btn-PowerUp"));
        seconds(2);
        EXPECT_EQ(stored(prefkeys::PlayerMoney), c.coins);
        EXPECT_EQ(stored(prefkeys::PlayerPowerToken), c.tokens);
        EXPECT_EQ(stored(prefkeys::teamPowerUp(5)), 0);
        EXPECT_EQ(textOf("Skill-Power-Level"), "6 / 10");
    }
}

TEST_F(TeamUpgradeControllerTest, TimeUpgradeCostsItsTableRowAndReloadsWithTheNewLevel) {
    ASSERT_EQ(TeamsManager::getTeamSettings(12).y, 4);
    open(12, 1000, 30);
    ASSERT_TRUE(tap("Btn-TimeUp"));
    EXPECT_EQ(stored(prefkeys::teamTimeUp(12)), 1);
    // Going from level 4 to 5 takes 750 coins (1000 - 750 = 250) and 25 time tokens (30 - 25 = 5).
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 250);
    EXPECT_EQ(stored(prefkeys::PlayerTimeToken), 5);
    EXPECT_EQ(stored(prefkeys::PlayerPowerToken), 30);
    EXPECT_TRUE(eng::Log::contains("old timeup for team: 12 is: 0"));
    seconds(1);
    EXPECT_EQ(textOf("Skill-Time-Level"), "5 / 10");
    EXPECT_EQ(textOf("Skill-Time-Held"), "5");
    EXPECT_EQ(textOf("PlayerMoney"), "250");
}

TEST_F(TeamUpgradeControllerTest, BackReturnsWhereTheScreenWasOpenedFrom) {
    const struct {
        const char* previous;
        const char* target;
    } cases[] = {{"Game-c#", "Menu-c#"}, {"ShopTeam-c#", "ShopTeam-c#"}, {"", "ShopTeam-c#"}};
    for (const auto& c : cases) {
        PlayerPrefs::setString(prefkeys::PreviousLevelName, c.previous);
        open(3, 0, 0);
        ASSERT_TRUE(tap("Btn-Back"));
        seconds(1.2);
        EXPECT_TRUE(wentTo(c.target)) << c.previous;
    }
}
