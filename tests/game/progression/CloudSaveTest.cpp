/*
 * Buys things on the career screens and checks that a logged-in player's new balances and goods
 * can be fetched back from the cloud, while a logged-out player's stay on the device. purchases()
 * supplies the cases, buy() plays one through its screen, and cloudCopy() loads the profile back.
 * cloudCopy() overwrites the local values, so the device has to be checked before it is called.
 */
#include "game/progression/CloudSave.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"
#include "tests/game/shell/CloudServer.h"
#include "tests/support/CareerFixture.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using eng::PlayerPrefs;

namespace {

// A purchase on one of the career screens, made with a real back-end behind the game.
struct Purchase {
    const char* scene;
    std::function<void()> setUp; // the balances before the screen opens
    const char* button;
    std::map<std::string, int> after; // what the device and the cloud must hold afterwards
};

class CloudSaveTest : public CareerFixture {
  protected:
    void SetUp() override {
        CareerFixture::SetUp();
        cloud_.startLoggedOut();
    }
    void TearDown() override {
        // The flag is reached through a static accessor and would otherwise carry a login over
        // into the next test.
        BackendManager::GetInstanse().isLoggedIn = false;
        CareerFixture::TearDown();
    }

    void buy(const Purchase& p) {
        p.setUp();
        ASSERT_TRUE(eng::SceneManager::loadNow(p.scene));
        seconds(1.2); // some screens open their taps a second after they appear
        ASSERT_TRUE(tap(p.button)) << p.button;
        CloudServer::settle();
    }

    // The cloud's copy of `keys`, as the next login on a wiped device would bring it back.
    std::map<std::string, int> cloudCopy(const std::map<std::string, int>& keys) {
        for (const auto& [key, value] : keys) {
            // No expected value is -1, so a key that the cloud fails to return keeps this mark and
            // shows up in the comparison.
            PlayerPrefs::setInt(key, -1);
        }
        LoginRecorder r;
        BackendRequester::updateUserPrefs(&r);
        // The answer arrives later through r, so the values are read back after waiting for it.
        EXPECT_TRUE(CloudServer::pumpUntil([&] { return r.answered(); }));
        EXPECT_EQ(r.successes, 1);
        std::map<std::string, int> copy;
        for (const auto& [key, value] : keys) {
            copy[key] = PlayerPrefs::getInt(key);
        }
        return copy;
    }

    static std::vector<Purchase> purchases() {
        auto coins = [](int amount) {
            // The amount is captured by value because the returned function runs long after
            // coins() has ended.
            return [amount] { PlayerPrefs::setInt(prefkeys::PlayerMoney, amount); };
        };
        return {
            {"ShopFormation-c#",
             coins(300),
             "BuyFormationButton-1",
             {{prefkeys::PlayerMoney, 200}, {prefkeys::shopFormation(1), 1}}},
            {"ShopCard", coins(200), "cardPack_1", {{prefkeys::PlayerMoney, 150}}},
            {"TeamUpgrade",
             [] {
                 // The upgrade draws on two balances, 2000 coins (5000 to 3000) and 35 tokens (100
                 // to 65), so both are set. The team id decides which power-up key is raised.
                 PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, 5);
                 PlayerPrefs::setInt(prefkeys::PlayerMoney, 5000);
                 PlayerPrefs::setInt(prefkeys::PlayerPowerToken, 100);
             },
             "Btn-PowerUp",
             {{prefkeys::PlayerMoney, 3000},
              {prefkeys::PlayerPowerToken, 65},
              {prefkeys::teamPowerUp(5), 1}}},
        };
    }

    CloudServer cloud_;
};

TEST_F(CloudSaveTest, EveryPurchaseOfALoggedInPlayerReachesTheCloudProfile) {
    CloudServer::guestLogin();
    for (const auto& purchase : purchases()) {
        // The cases share one login, and each sets its own balance first, so what cloudCopy() left
        // behind from the case before does no harm.
        buy(purchase);
        for (const auto& [key, value] : purchase.after) {
            EXPECT_EQ(PlayerPrefs::getInt(key), value) << purchase.scene << " " << key << " on the device";
        }
        EXPECT_EQ(cloudCopy(purchase.after), purchase.after) << purchase.scene;
    }
}

TEST_F(CloudSaveTest, APlayerWhoIsNotLoggedInKeepsTheProfileOnTheDevice) {
    CloudServer::guestLogin();
    // Logging in first gives the cloud a profile to compare with; then the flag alone is cleared.
    BackendManager::GetInstanse().isLoggedIn = false;
    // Picked by position: index 1 is the card pack, which takes 50 of 200 coins. A new order in
    // purchases() would change what is bought here.
    const Purchase card = purchases()[1];
    buy(card);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::PlayerMoney), 150);
    EXPECT_EQ(AsyncHttp::pending(), 0u);
    // Only the key of this map matters, since cloudCopy() ignores the values it is given.
    EXPECT_EQ(cloudCopy({{prefkeys::PlayerMoney, 0}}).at(prefkeys::PlayerMoney), 0)
        << "the cloud still holds the new account's coins";
}

} // namespace
