/*
 * Drags and taps the strip of league cards and checks where it comes to rest, which card answers,
 * and what an accepted league writes to the preferences before the match loads. Cards lie 16 units
 * apart and the strip moves left, so card n is centred when the strip is at -16n. A test brings a
 * card to the centre with centre() or drag(), taps it, and reads the stored values.
 */
#include "game/progression/LeagueSelectionController.h"
#include "game/progression/LeagueItemProperties.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/Fader.h"
#include "tests/support/CareerFixture.h"

using eng::PlayerPrefs;
using L = LeagueSelectionController;

class LeagueSelectionControllerTest : public CareerFixture {
  protected:
    void open(int coins) {
        PlayerPrefs::setInt(prefkeys::PlayerMoney, coins);
        ASSERT_TRUE(eng::SceneManager::loadNow("LeagueSelection"));
        frames(2);
    }

    static eng::GameObject& strip() { return *eng::GameObject::findWithTag("LeagueButtonHolder"); }
    static float stripX() { return strip().transform().position().x; }

    // Puts card `id` in the centre, as a finished snap leaves it.
    void centre(int id) {
        // Card 3, for example, puts the strip at -48. The frames after it let the screen take in
        // the new position before a tap.
        strip().transform().setPosition({-16.0f * static_cast<float>(id), 0, 0});
        frames(2);
    }

    // A drag of the pointer across the screen, `pixels` to the right, over a few frames.
    void drag(float pixels) {
        pointer(eng::InputEvent::Type::PointerDown, {640, 360});
        // Six equal moves give the strip motion from frame to frame instead of one jump: 600
        // pixels go by in steps of 100.
        for (int i = 1; i <= 6; ++i) {
            pointer(eng::InputEvent::Type::PointerMove, {640 + pixels * static_cast<float>(i) / 6, 360});
        }
        pointer(eng::InputEvent::Type::PointerUp, {640 + pixels, 360});
        seconds(0.6); // the snap, and the pause before the strip can be dragged again
    }

    static int stored(const char* key) { return PlayerPrefs::getInt(key); }
};

TEST_F(LeagueSelectionControllerTest, StripSnapsToTheNearestCardAndCardsScaleByDistance) {
    struct Snap {
        float x, point;
    };
    // The border lies halfway between two cards, at -8 for the first pair: -7.9 goes back to 0 and
    // -8.1 goes on to -16.
    for (const Snap& s : {Snap{0, 0}, Snap{-7.9f, 0}, Snap{-8.1f, -16}, Snap{-23.9f, -16}, Snap{-24.1f, -32},
                          Snap{-128, -128}}) {
        EXPECT_FLOAT_EQ(L::getNearestFixPoint(s.x), s.point) << s.x;
    }
    struct Scale {
        float distance, x;
    };
    const eng::Vec3 starting{6.5f, 3.3f, 0.001f}, target{9, 4.5f, 0.001f};
    // The width falls from the target 9 in the centre to 7.2 at distance 10, and stays at the
    // starting 6.5 at both 25 and 40.
    for (const Scale& s : {Scale{0, 9}, Scale{10, 7.2f}, Scale{25, 6.5f}, Scale{40, 6.5f}}) {
        EXPECT_FLOAT_EQ(LeagueItemProperties::scaleAt(s.distance, starting, target).x, s.x) << s.distance;
    }

    open(0);
    // Nine cards, numbered 0 to 8, put the last stop at -128.
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(eng::GameObject::find(eng::cat("LeagueButton-", i)), nullptr) << i;
    }
    drag(600); // towards the right: past the first card
    EXPECT_FLOAT_EQ(stripX(), 0);
    centre(8);
    drag(-600);
    EXPECT_FLOAT_EQ(stripX(), -128) << "and past the last one";
    centre(0);
    drag(-200); // part of the way to card 1, then it snaps
    const float rest = stripX();
    // A resting place that is its own nearest point is a snap point. Which one is left open; the
    // next check rules out only card 0.
    EXPECT_FLOAT_EQ(rest, L::getNearestFixPoint(rest));
    EXPECT_LT(rest, 0);
    EXPECT_FALSE(eng::GameObject::find("LeagueButton-0")->getComponent<eng::Collider>()->enabled)
        << "only the centred card can be tapped";
}

TEST_F(LeagueSelectionControllerTest, TheCentredCardPaysItsFeeOnlyWhenTheBalanceCoversIt) {
    // One coin short of the fee of card 6.
    open(249);
    centre(6); // fee 250
    ASSERT_TRUE(tap("LeagueButton-6"));
    // Longer than an accepted tap needs to reach the match further down, so a late scene change
    // would be caught too.
    seconds(2.5);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 249);
    EXPECT_FALSE(PlayerPrefs::hasKey(prefkeys::IsLeague)) << "a refusal writes nothing";
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "LeagueSelection");

    // The screen is still in use after the refusal, and the untouched 249 coins now cover 200 and
    // leave 49.
    centre(3); // fee 200
    ASSERT_TRUE(tap("LeagueButton-3"));
    frames(1);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 49) << "paid at the tap, before the count";
    EXPECT_EQ(stored(prefkeys::IsLeague), 1);
    EXPECT_EQ(stored(prefkeys::LeagueRuleID), 3);
    EXPECT_EQ(stored(prefkeys::LeaguePrize), 500);
    EXPECT_EQ(stored(prefkeys::LeagueTime), 150);
    EXPECT_EQ(stored(prefkeys::GameStadium), 3);
    EXPECT_FALSE(eng::GameObject::find("LoadingPlane")) << "the cover waits for the fee's sounds";
    // The order is fee, cover, match: no cover one frame after the tap, a nearly opaque one 1.8 s
    // later, and the match within another 0.3 s.
    seconds(1.8);
    auto* shade = eng::GameObject::find("LoadingPlane-Shade");
    ASSERT_TRUE(shade && shade->getComponent<Fader>()) << "the cover is up, with the shared fader";
    EXPECT_GT(shade->getComponent<eng::MeshRenderer>()->material.colour.w, 0.95f)
        << "the shared fader covers the screen before the match loads";
    seconds(0.3);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Game-c#");
}

TEST_F(LeagueSelectionControllerTest, FreeLeagueWithNoCoinsAndATapAfterADrag) {
    // A fee of 0 must pass with a balance of 0, so the balance has to be allowed to equal the fee.
    open(0);
    ASSERT_TRUE(tap("LeagueButton-0"));
    frames(1);
    EXPECT_EQ(stored(prefkeys::LeagueRuleID), 0);
    EXPECT_EQ(stored(prefkeys::IsLeague), 1);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 0);
    EXPECT_EQ(stored(prefkeys::LeagueTime), 120);

    // The preferences from the first half remain, so the rule id changing from 0 to 1 is what
    // proves the second tap.
    open(100);
    drag(-230);
    ASSERT_FLOAT_EQ(stripX(), -16) << "the drag lands on card 1";
    ASSERT_TRUE(tap("LeagueButton-1"));
    frames(1);
    EXPECT_FLOAT_EQ(stripX(), -16) << "a tap does not carry on the last drag";
    EXPECT_EQ(stored(prefkeys::LeagueRuleID), 1);
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 75);
}

TEST_F(LeagueSelectionControllerTest, SeventhLeagueWritesItsClockRuleAndStadium) {
    open(600);
    centre(7);
    ASSERT_TRUE(tap("LeagueButton-7"));
    frames(1);
    // The fee is 500.
    EXPECT_EQ(stored(prefkeys::PlayerMoney), 100);
    // The clock does not simply grow with the league number: league 0 stores 120, league 3 stores
    // 150 and this one 90.
    EXPECT_EQ(stored(prefkeys::LeagueTime), 90);
    EXPECT_EQ(stored(prefkeys::LeagueRuleID), 7);
    EXPECT_EQ(stored(prefkeys::GameStadium), 7);
}
