/*
 * Plays rewarded videos, interstitials and banners across the game's scenes and follows them
 * through the log, the status text and the player's balance. An advert loads a while after it is
 * asked for, so the tests let time pass before they tap. Closing a video or an interstitial asks
 * for the next one, and for a video it is also the moment the prize is paid.
 */
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "services/ads/MobileAds.h"
#include "tests/game/shell/AdvertScreens.h"

#include <gtest/gtest.h>

using eng::PlayerPrefs;

namespace {

class AdvertManagerTest : public AdvertScreens {};

TEST_F(AdvertManagerTest, AMenuVideoPaysItsPrizeOnceWhenItClosesAndTheBalanceCountsUp) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    open("Menu-c#");
    seconds(2);
    EXPECT_TRUE(MobileAds::initialized());
    EXPECT_TRUE(manager().isRewardBasedVideoLoaded());
    tap("Btn-05");
    seconds(0.5);
    ASSERT_TRUE(showing("AdVideo"));
    EXPECT_EQ(textOf("AdStatus"), "HandleRewardBasedVideoStarted event received");
    // The reward event comes while the video is still up and is only logged; the balance moves
    // after the close button is tapped.
    seconds(kClipSeconds);
    EXPECT_EQ(money(), 100) << "the prize comes with the close";
    EXPECT_TRUE(eng::Log::contains("HandleRewardBasedVideoRewarded event received for 100 coins"));
    tapAimed("AdClose");
    frames(2);
    EXPECT_EQ(money(), 200);
    EXPECT_EQ(PlayerPrefs::getInt(prefkeys::ShortenedWaitTime), 6);
    // An exact count shows that the prize was granted once, which the balance alone would not
    // tell.
    EXPECT_EQ(eng::Log::count("Video has been watched. We should now grant the prize!"), 1u);
    // the next video is still loading: the button gets nothing, and nothing more is paid
    tap("Btn-05");
    seconds(0.5);
    // The stored balance is already 200 here and only the label lags behind, so it must be caught
    // strictly between the two amounts.
    const int shown = std::stoi(textOf("PlayerMoney"));
    EXPECT_TRUE(shown > 100 && shown < 200) << shown << ": the menu counts the prize up";
    EXPECT_FALSE(showing("AdVideo"));
    EXPECT_TRUE(eng::Log::contains("Reward based video ad is not ready yet"));
    seconds(3);
    EXPECT_EQ(textOf("PlayerMoney"), "200");
    EXPECT_EQ(money(), 200);
    EXPECT_TRUE(manager().isRewardBasedVideoLoaded()) << "a new video was asked for at the close";
}

TEST_F(AdvertManagerTest, AfterTheFreeCoinButtonWasTappedTooEarlyClosedVideosPayNothing) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 100);
    // Set before the menu opens. The video can still be started and watched, but its close leaves
    // the balance at 100.
    PlayerPrefs::setInt(prefkeys::FreeCoinBtnCallVideo, 1);
    open("Menu-c#");
    seconds(2);
    tap("Btn-05");
    seconds(0.5);
    watchToTheEnd();
    EXPECT_FALSE(showing("AdVideo"));
    EXPECT_EQ(money(), 100);
    EXPECT_FALSE(eng::Log::contains("Video has been watched"));
    // rfind from position 0 can match only at the very start, which makes this a prefix test and
    // leaves the changing rest of the text alone.
    EXPECT_EQ(textOf("AdStatus").rfind("Requesting Video [", 0), 0u)
        << "the next video is asked for all the same";
}

TEST_F(AdvertManagerTest, FailedLoadsAreReportedAndNothingIsShown) {
    // The words after the colon become the failure message expected from both kinds of advert
    // below.
    ASSERT_TRUE(HouseAdSettings::configure("fail:No fill"));
    open("Menu-c#");
    seconds(2);
    EXPECT_TRUE(eng::Log::contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(
        eng::Log::contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    tap("Btn-05");
    seconds(0.5);
    EXPECT_FALSE(showing("AdVideo"));
    EXPECT_EQ(textOf("AdStatus"), "Reward based video ad is not ready yet");
    seconds(1.5); // the menu's taps wait after each tap
    tap("gameMode_4");
    seconds(1.5);
    // A failed advert must not hold up the change of scene.
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "Penalty-c#");
    EXPECT_FALSE(showing("AdInterstitial"));
    EXPECT_TRUE(eng::Log::contains("Interstitial is not ready yet"));
}

TEST_F(AdvertManagerTest, PenaltiesOpenBehindAnInterstitialThatHoldsTheTapsUntilClosed) {
    open("Menu-c#");
    seconds(2);
    tap("gameMode_4");
    seconds(1.5);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Penalty-c#");
    ASSERT_TRUE(showing("AdInterstitial"));
    EXPECT_EQ(textOf("AdStatus"), "HandleInterstitialOpened event received");
    // The same button is tapped before and after the close. Its working the second time shows that
    // the advert was what held back the first tap.
    tap("PauseBtn");
    frames(2);
    EXPECT_FALSE(eng::Log::contains("Game is Paused...")) << "the advert covers the match";
    tapAimed("AdClose");
    frames(2);
    EXPECT_FALSE(showing("AdInterstitial"));
    EXPECT_TRUE(eng::Log::contains("HandleInterstitialClosed event received"));
    EXPECT_EQ(textOf("AdStatus").rfind("Requesting Interstitial [", 0), 0u)
        << "a fresh one for the next change";
    tap("PauseBtn");
    frames(2);
    EXPECT_TRUE(eng::Log::contains("Game is Paused..."));
}

TEST_F(AdvertManagerTest, TheShopsBannerGoesWhenTheMenuOpensAgain) {
    open("Menu-c#");
    seconds(2);
    tap("Btn-01");
    seconds(2.5);
    ASSERT_EQ(eng::SceneManager::activeSceneName(), "Shop-c#");
    EXPECT_TRUE(showing("AdBanner"));
    EXPECT_TRUE(eng::Log::contains("HandleAdLoaded event received"));
    ASSERT_TRUE(eng::SceneManager::loadNow("Menu-c#"));
    frames(2);
    EXPECT_TRUE(eng::Log::contains("Ads - Level Loaded: 1"));
    EXPECT_FALSE(showing("AdBanner"));
    // The pointer is checked as well as the screen, because a banner that was merely hidden would
    // still be held here.
    EXPECT_EQ(manager().bannerView, nullptr);
}

TEST_F(AdvertManagerTest, TheLeagueVideoButtonLightsWithALoadedVideoAndItsVideoPays) {
    PlayerPrefs::setInt(prefkeys::PlayerMoney, 300);
    open("LeagueSelection");
    auto* button = eng::GameObject::find("Btn-VideoAd");
    ASSERT_NE(button, nullptr);
    auto* collider = button->getComponent<eng::Collider>();
    auto* face = button->getComponent<eng::MeshRenderer>();
    // Two frames are too few for a video to load, so the button is still dark and cannot be
    // tapped; after another 1.5 s both its collider and its opacity must have changed.
    frames(2);
    EXPECT_FALSE(collider->enabled);
    EXPECT_FLOAT_EQ(face->material.colour.w, 0.5f);
    seconds(1.5);
    EXPECT_TRUE(collider->enabled);
    EXPECT_FLOAT_EQ(face->material.colour.w, 1);
    tap("Btn-VideoAd");
    seconds(0.3);
    ASSERT_TRUE(showing("AdVideo"));
    watchToTheEnd();
    // The prize is the same 100 coins as from the menu's button, on top of 300.
    EXPECT_EQ(money(), 400);
    seconds(1);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "LeagueSelection") << "reloaded 3 s after the tap";
    EXPECT_EQ(textOf("PlayerMoney"), "400");
}

TEST_F(AdvertManagerTest, OneManagerServesTheWholeRun) {
    open("Menu-c#");
    AdvertManager::createObject(); // a second visit to the start-up screen
    // The frames give a surplus manager time to go before the objects with its tag are counted.
    frames(2);
    ASSERT_TRUE(eng::SceneManager::loadNow("Options"));
    frames(2);
    EXPECT_EQ(eng::GameObject::findGameObjectsWithTag(AdvertManager::objectTag).size(), 1u);
    // The remaining manager must still notice scene changes, not merely exist.
    EXPECT_TRUE(eng::Log::contains("Ads - Level Loaded: 14"));
}

} // namespace
