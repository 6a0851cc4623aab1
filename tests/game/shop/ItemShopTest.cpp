/*
 * Loads the shop scenes, plays taps, drags and keys into them and checks the coins and keys left
 * in PlayerPrefs, the labels shown and the scene reached. A test puts a balance into PlayerPrefs
 * before it loads a scene, so the screen starts from known coins. The helpers find scene objects
 * by name or tag at each call, because a load or reload replaces them. Buttons far along the strip
 * have to be brought into view before they can be tapped, and again after a reload. Waits are in
 * game time and leave room for the delay between a tap and its scene change.
 */
#include "game/shop/ItemShop.h"
#include "engine/physics/Collider.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/StadiumManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "game/shop/FormationItemProperties.h"
#include "game/shop/ShopButton.h"
#include "game/shop/ShopStadiumController.h"
#include "game/shop/StadiumItemProperties.h"
#include "tests/support/CareerFixture.h"

#include <string>

using eng::PlayerPrefs;

class ItemShopTest : public CareerFixture {
  protected:
    // The balance is written before the load so that the scene already finds it; the two frames
    // let the screen set itself up before labels are read. A failed load ends only this helper, as
    // a fatal assertion returns from the function it stands in.
    void open(const std::string& scene, int coins) {
        PlayerPrefs::setInt(prefkeys::PlayerMoney, coins);
        ASSERT_TRUE(eng::SceneManager::loadNow(scene));
        frames(2);
    }

    // Looked up at each call, since a reload puts another object in its place. The loaded scene
    // must have an object with this tag, because the result is dereferenced at once.
    static eng::GameObject& strip() { return *eng::GameObject::findWithTag("shopButtonHolder"); }
    static float stripX() { return strip().transform().position().x; }
    // Brings the button at strip position `index` to the middle of the screen.
    void bringIntoView(int index) {
        // One index step is 7 units to the left: index 1 puts the strip at 4, index 15 at -105 +
        // 11 = -94. The frame afterwards lets the scene take up the new position before a tap is
        // aimed.
        strip().transform().setPosition({-7.0f * static_cast<float>(index) + 11, 0, 0});
        frames(1);
    }
    // The named object must exist and carry a ShopButton. The reference belongs to the loaded
    // scene, so fetch it again after a reload.
    static ShopButton& item(const std::string& name) {
        return *eng::GameObject::find(name)->getComponent<ShopButton>();
    }
    // A missing label or one without a TextMesh gives a text that no screen is expected to show,
    // so the comparison fails with a readable message and not with a null access.
    static std::string text(eng::GameObject* label) {
        auto* mesh = label ? label->getComponent<eng::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<no label>";
    }
    static std::string buyLabel(const std::string& name) { return text(item(name).buyLabelUI); }
    // Presses at the middle, moves in six equal steps and lifts at the end point: drag(900) goes
    // 150 pixels a step, drag(-150) goes 25 to the left. The steps matter, as a single jump would
    // not resemble a finger that slides.
    void drag(float pixels) {
        pointer(eng::InputEvent::Type::PointerDown, {640, 360});
        for (int i = 1; i <= 6; ++i) {
            pointer(eng::InputEvent::Type::PointerMove, {640 + pixels * static_cast<float>(i) / 6, 360});
        }
        pointer(eng::InputEvent::Type::PointerUp, {640 + pixels, 360});
        frames(1);
    }
    // For an item key, 1 means bought and 0 is what the tests expect before that.
    static int stored(const std::string& key) { return PlayerPrefs::getInt(key); }
};

TEST_F(ItemShopTest, HubLeadsToEveryShopAndBackToTheMenu) {
    const struct {
        const char* button;
        const char* scene;
    } entries[] = {{"shopItem_1", "ShopFormation-c#"},
                   {"shopItem_2", "ShopTeam-c#"},
                   {"shopItem_3", "ShopStadium-c#"},
                   {"shopItem_4", "ShopCard"},
                   {"Btn-Back", "Menu-c#"}};
    // The hub is loaded anew for each entry, because the tap before has left it.
    for (const auto& entry : entries) {
        open("Shop-c#", 250);
        EXPECT_EQ(textOf("PlayerMoney"), "250");
        ASSERT_TRUE(tap(entry.button)) << entry.button;
        seconds(0.9);
        EXPECT_TRUE(wentTo(entry.scene)) << entry.button;
    }
    // Escape has to lead to the same scene as Btn-Back.
    open("Shop-c#", 0);
    key(eng::Key::Escape);
    EXPECT_TRUE(wentTo("Menu-c#"));
}

TEST_F(ItemShopTest, BuyingATeamStoresCoinsAndKeyAtTheTapThenItOpensItsUpgrade) {
    open("ShopTeam-c#", 600);
    EXPECT_EQ(buyLabel("BuyButton-0"), "Upgrade") << "team 0 is owned from the start";
    // An owned team has nothing left to pay, so its price reads 0 and its button carries the tag
    // for upgrades.
    EXPECT_EQ(item("BuyButton-0").itemPrice, 0);
    EXPECT_EQ(eng::GameObject::find("BuyButton-0")->tag(), "UpgradeButton");
    // Checked first because the balance expected below is 600 - 500 = 100.
    ASSERT_EQ(TeamsManager::getTeamPrice(15), 500);
    EXPECT_EQ(buyLabel("BuyButton-15"), "Buy");

    bringIntoView(15);
    ASSERT_TRUE(tap("BuyButton-15"));
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 100) << "stored before the count starts";
    EXPECT_EQ(stored(prefkeys::shopTeam(15)), 1);
    ASSERT_TRUE(eng::SceneManager::loadNow("ShopTeam-c#")); // leaving mid-count loses nothing
    frames(2);
    EXPECT_EQ(textOf("PlayerMoney"), "100");
    EXPECT_EQ(buyLabel("BuyButton-15"), "Upgrade");

    // The reload built the strip anew, so team 15 has to be brought to the middle once more.
    bringIntoView(15);
    ASSERT_TRUE(tap("BuyButton-15"));
    // The same button now does something else: it notes the team for the upgrade screen and takes
    // no coins.
    EXPECT_EQ(stored(prefkeys::TeamIdToUpgrade), 15);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 100) << "an owned team is not sold again";
    seconds(1.2);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "TeamUpgrade");
    // The scene noted here is the one Btn-Back is expected to reach below.
    EXPECT_EQ(PlayerPrefs::getString(prefkeys::PreviousLevelName), "ShopTeam-c#");
    seconds(0.2);
    ASSERT_TRUE(tap("Btn-Back"));
    seconds(1.3);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "ShopTeam-c#");
}

TEST_F(ItemShopTest, AShortBalanceIsIgnoredInSilenceAndTheNextTapStillBuys) {
    // The search starts at 1 because team 0 is owned from the start. The strict comparison keeps
    // the first of several equally dear teams. One coin less than the highest price still has to
    // pay for team 15, which the last step buys.
    int dear = 1;
    for (int id = 1; id < TeamsManager::teams; ++id) {
        if (TeamsManager::getTeamPrice(id) > TeamsManager::getTeamPrice(dear)) {
            dear = id;
        }
    }
    const int price = TeamsManager::getTeamPrice(dear);
    open("ShopTeam-c#", price - 1);
    bringIntoView(dear);
    // Taken before the tap, so that a press animation would show as a different scale two frames
    // later.
    const eng::Vec3 scale = eng::GameObject::find(eng::cat("BuyButton-", dear))->transform().localScale();
    ASSERT_TRUE(tap(eng::cat("BuyButton-", dear)));
    frames(2);
    EXPECT_EQ(eng::GameObject::find(eng::cat("BuyButton-", dear))->transform().localScale().x, scale.x)
        << "no press animation";
    // Longer than the 1.2 s an accepted upgrade tap is given to change the scene, so a delayed
    // reaction would be caught too.
    seconds(2);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), price - 1);
    EXPECT_EQ(stored(prefkeys::shopTeam(dear)), 0);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "ShopTeam-c#");

    // No reload lies between the two taps; the same screen that refused the first must accept this
    // one.
    bringIntoView(15);
    ASSERT_TRUE(tap("BuyButton-15"));
    EXPECT_EQ(stored(prefkeys::shopTeam(15)), 1) << "the refusal left the gate open";
}

TEST_F(ItemShopTest, StripsStopAtTheirLimitsAndADragIsNoPurchase) {
    const struct {
        const char* scene;
        // The strip's x at its far end: 42, 1 and 6 steps of the 7 units used by bringIntoView.
        float left;
    } shops[] = {{"ShopTeam-c#", -294}, {"ShopFormation-c#", -7}, {"ShopStadium-c#", -42}};
    for (const auto& shop : shops) {
        open(shop.scene, 100000);
        // Pulls to the right from the starting position, where the limit is 0.
        drag(900);
        EXPECT_FLOAT_EQ(stripX(), 0) << shop.scene;
        // The bound of 40 drags lets a strip that stops too early fail the check below and not
        // loop forever. A strip that runs past its limit ends the loop as well and fails the same
        // check.
        for (int i = 0; i < 40 && stripX() > shop.left; ++i) {
            drag(-900);
        }
        EXPECT_FLOAT_EQ(stripX(), shop.left) << shop.scene;
    }
    // short drags that lift over a button, each landing the strip somewhere else
    open("ShopTeam-c#", 100000);
    // The balance is large so that a lift taken for a tap could pay and would show as missing
    // coins.
    for (int i = 0; i < 8; ++i) {
        drag(-150);
    }
    // Proves that the strip did move; otherwise the unchanged balance would say little.
    EXPECT_LT(stripX(), -30);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 100000) << "drags bought nothing";
}

TEST_F(ItemShopTest, StadiumOpenedByLevelIsTakenForNothingAndOwnedEntriesCannotBeTapped) {
    // Both settings must be 0, or stadium 2 would not be free and open at once, on which the
    // checks below rest.
    ASSERT_EQ(StadiumManager::getStadiumSettings(2).x, 0);
    ASSERT_EQ(StadiumManager::getStadiumSettings(2).y, 0);
    open("ShopStadium-c#", 40);
    EXPECT_TRUE(eng::Log::contains("This item is open by having enough level..."));
    EXPECT_EQ(buyLabel("BuyStadiumButton-2"), "Unlock");
    EXPECT_EQ(text(eng::GameObject::find("BuyStadiumButton-2")
                       ->getComponent<StadiumItemProperties>()
                       ->requiredLevelUI),
              "Needs level 0");
    EXPECT_EQ(buyLabel("BuyStadiumButton-0"), "In Use");
    EXPECT_FALSE(eng::GameObject::find("BuyStadiumButton-0")
                     ->getComponent<StadiumItemProperties>()
                     ->requiredLevelPlate->getComponent<eng::Renderer>()
                     ->enabled)
        << "an owned stadium has no requirement to show";
    // With its collider off the button cannot be hit, so an owned stadium takes no tap.
    EXPECT_FALSE(eng::GameObject::find("BuyStadiumButton-0")->getComponent<eng::Collider>()->enabled);

    ASSERT_TRUE(tap("BuyStadiumButton-2"));
    EXPECT_EQ(stored(prefkeys::shopStadium(2)), 1);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 40);
    // The key is stored at the tap, but the label changes only with the reload, which this wait
    // covers.
    seconds(1.6);
    EXPECT_EQ(buyLabel("BuyStadiumButton-2"), "In Use") << "the reload shows it owned";

    open("ShopFormation-c#", 300);
    EXPECT_EQ(buyLabel("BuyFormationButton-0"), "In Use");
    EXPECT_EQ(text(eng::GameObject::find("BuyFormationButton-1")
                       ->getComponent<FormationItemProperties>()
                       ->formationUI),
              "1-3-1");
    // The price is read from the button and not fixed here; the assertion makes sure that 300
    // coins cover it, so the purchase is not refused.
    const int price = item("BuyFormationButton-1").itemPrice;
    ASSERT_LE(price, 300);
    ASSERT_TRUE(tap("BuyFormationButton-1"));
    EXPECT_EQ(stored(prefkeys::shopFormation(1)), 1);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 300 - price);
    key(eng::Key::Escape);
    EXPECT_TRUE(wentTo("Shop-c#"));
}

TEST_F(ItemShopTest, AStadiumThatNeedsAHigherLevelIsLockedUntilThePlayerReachesIt) {
    const struct {
        int wins; // 0 wins is level 1, 3 wins (1050 experience) level 2
        bool open;
    } players[] = {{0, false}, {3, true}};
    for (const auto& player : players) {
        PlayerPrefs::setInt(prefkeys::PlayerNormalWins, player.wins);
        PlayerPrefs::setInt(prefkeys::PlayerMoney, 40);
        // open() would not do here: it runs frames right after the load, and the catalogue has to
        // be replaced before the first of them, so that the entries are set up from it.
        ASSERT_TRUE(eng::SceneManager::loadNow("ShopStadium-c#"));
        // a catalogue whose free stadium 2 waits for level 2
        eng::GameObject::findObjectOfType<ShopStadiumController>()->requiredLevel = [](int id) {
            // Stadium 2 asks for level 2 and the others for none, so a player of level 1 is short
            // by one level.
            return id == 2 ? 2 : 0;
        };
        frames(2);
        auto* stadium = eng::GameObject::find("BuyStadiumButton-2")->getComponent<StadiumItemProperties>();
        auto* required = stadium->requiredLevelUI;
        EXPECT_EQ(text(required), "Needs level 2") << player.wins;
        EXPECT_TRUE(stadium->requiredLevelPlate->getComponent<eng::Renderer>()->enabled)
            << "the requirement stands on its plate";
        EXPECT_EQ(buyLabel("BuyStadiumButton-2"), player.open ? "Unlock" : "Locked") << player.wins;
        EXPECT_EQ(eng::GameObject::find("BuyStadiumButton-2")->getComponent<eng::Collider>()->enabled,
                  player.open);
        EXPECT_TRUE(eng::Log::contains(player.open ? "This item is open by having enough level..."
                                                   : "We dont have enough level for this item."));
        // The result is left unchecked because a locked button has its collider off; the stored
        // key below decides.
        tap("BuyStadiumButton-2");
        frames(1);
        EXPECT_EQ(stored(prefkeys::shopStadium(2)), player.open ? 1 : 0) << player.wins;
        // The next player must find the stadium unowned, and the log empty, or a message from this
        // pass would satisfy its check.
        PlayerPrefs::deleteKey(prefkeys::shopStadium(2));
        eng::Log::clear();
    }
}

TEST_F(ItemShopTest, OwnedItemsShowATickWhereTheBuyBandWas) {
    const struct {
        const char* scene;
        const char* button;
        // An item shows either the band or the tick. An owned team keeps the band, since it can
        // still be tapped for its upgrades.
        bool band, tick;
    } cases[] = {{"ShopFormation-c#", "BuyFormationButton-0", false, true}, // in use
                 {"ShopFormation-c#", "BuyFormationButton-1", true, false}, // for sale
                 {"ShopTeam-c#", "BuyButton-0", true, false}};              // owned team: its upgrades
    for (const auto& c : cases) {
        open(c.scene, 0);
        const ShopButton& shown = item(c.button);
        EXPECT_EQ(shown.buyBand->getComponent<eng::Renderer>()->enabled, c.band) << c.button;
        EXPECT_EQ(shown.ownedTick->getComponent<eng::Renderer>()->enabled, c.tick) << c.button;
    }
    // Both buttons are in ShopTeam-c#, which the last case of the loop has left loaded; the order
    // of the cases matters for this check.
    EXPECT_NE(item("BuyButton-0").buyBand->getComponent<eng::Renderer>()->material.colour,
              item("BuyButton-15").buyBand->getComponent<eng::Renderer>()->material.colour)
        << "an upgrade looks unlike a purchase";
}

TEST_F(ItemShopTest, FormationsShowTheirPiecesOnTheirOwnHalf) {
    open("ShopFormation-c#", 0);
    const auto& pieces =
        eng::GameObject::find("BuyFormationButton-3")->getComponent<FormationItemProperties>()->pieceUI;
    // Five pieces for 1 + 4 + 0 players. The first is the keeper and the next four are the line,
    // which the indices below rely on.
    ASSERT_EQ(pieces.size(), 5u);
    ASSERT_EQ(FormationManager::getFormationString(3), "1-4-0");
    const float keeper = pieces[0]->transform().localPosition().y;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_GT(pieces[i]->transform().localPosition().y, keeper) << "the keeper stands nearest its goal";
        EXPECT_FLOAT_EQ(pieces[i]->transform().localPosition().y, pieces[1]->transform().localPosition().y)
            << "the four stand in one line";
    }
    EXPECT_LT(pieces[1]->transform().localPosition().x, pieces[4]->transform().localPosition().x)
        << "the first of the line stands on the left as its side sees it";
}
