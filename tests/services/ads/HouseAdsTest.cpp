/*
 * Runs the house adverts inside a real engine, frame by frame, and checks the events they report,
 * the objects they show and the presses they keep from the game. A test hooks an advert's events
 * with record, loads it, lets time pass with seconds and presses objects by name with tap. The
 * events gather in heard, in order, to be compared as a whole. Settings and the rewarded video are
 * shared by the whole program, so the fixture puts them back around each test.
 */
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "services/ads/BannerView.h"
#include "services/ads/HouseAdSettings.h"
#include "services/ads/HouseAdStage.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/RewardBasedVideoAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30;

// Counts the presses the game itself sees.
class PressCounter : public eng::Behaviour {
  public:
    int presses = 0;
    // Asks the shared input as a game script would, so a press that an advert takes is not
    // counted.
    void update() override { presses += eng::Input::getMouseButtonDown(0) ? 1 : 0; }
};

class HouseAdsTest : public ::testing::Test {
  protected:
    // Settings outlast a test, so they are reset here as well as in TearDown.
    void SetUp() override {
        HouseAdSettings::reset();
        engine_ = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        // The rewarded video is one shared instance, and its handlers hold a pointer to this
        // fixture. They must be dropped before the fixture dies, or a later event would call into
        // a dead object.
        RewardBasedVideoAd::Instance().events() = {};
        engine_.reset();
        HouseAdSettings::reset();
    }

    void seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s comes to just under 3 frames, which plain
        // truncation would make 2.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            engine_->runFrame(kFrame);
        }
    }
    // Down and up over the middle of a showing picture, one frame apart.
    void tap(const char* name) {
        auto* object = eng::GameObject::find(name);
        // A failed assertion here leaves only tap; the test that called it goes on.
        ASSERT_NE(object, nullptr) << name << " is not showing";
        const auto middle = eng::ScriptedInput::aimPoint(*object);
        ASSERT_TRUE(middle);
        const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, *middle};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{eng::InputEvent::Type::PointerUp, 0, *middle};
        engine_->runFrame(kFrame, {&up, 1});
    }
    // Records each event's name in order.
    void record(AdEvents& events) {
        events.loaded = [this] { heard.push_back("loaded"); };
        events.failedToLoad = [this](const std::string& m) { heard.push_back("failed: " + m); };
        events.opening = [this] { heard.push_back("opening"); };
        events.closed = [this] { heard.push_back("closed"); };
        events.leavingApplication = [this] { heard.push_back("left"); };
        events.started = [this] { heard.push_back("started"); };
        events.rewarded = [this](const AdReward& r) {
            // The cast drops the fraction, so an amount of 100 reads "rewarded 100 coins".
            heard.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        };
    }

    std::unique_ptr<eng::Engine> engine_;
    std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

// Checks each setting just before and just after its answer is due. With "slow:4" nothing is heard
// at 3.8 s and "loaded" at 4.1 s; "never" stays silent for the whole minute.
TEST_F(HouseAdsTest, LoadsTakeAMomentAndAnswerAsTheSettingsSay) {
    const struct {
        const char* setting;
        double waitSeconds;
        Heard before, after;
    } cases[] = {
        {"serve", HouseAdSettings::kDefaultLoadSeconds, {}, {"loaded"}},
        {"slow:4", 4, {}, {"loaded"}},
        {"fail:No fill", HouseAdSettings::kDefaultLoadSeconds, {}, {"failed: No fill"}},
        {"never", 60, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        ASSERT_TRUE(HouseAdSettings::configure(c.setting));
        // All cases share the list, so the previous case's events have to go first.
        heard.clear();
        InterstitialAd ad("unit");
        record(ad.events());
        ad.LoadAd({});
        seconds(c.waitSeconds - 0.2);
        EXPECT_EQ(heard, c.before);
        EXPECT_FALSE(ad.IsLoaded());
        seconds(0.3);
        EXPECT_EQ(heard, c.after);
        EXPECT_EQ(ad.IsLoaded(), c.after == Heard{"loaded"});
    }
    for (const char* bad : {"", "fail:", "slow:-1", "slow:nan", "slow:2x", "loud"}) {
        // Accepts a setting only if it is empty; a negative or non-numeric delay, trailing
        // letters, a failure without a message and an unknown word are refused.
        EXPECT_EQ(HouseAdSettings::configure(bad), std::string(bad).empty()) << bad;
    }
}

TEST_F(HouseAdsTest, AnInterstitialTakesEveryInputUntilItsCloseButtonIsTapped) {
    auto* game = eng::GameObject::create("Game")->addComponent<PressCounter>();
    InterstitialAd ad("unit");
    record(ad.events());
    ad.Show(); // not loaded yet: nothing happens
    seconds(0.1);
    EXPECT_EQ(eng::GameObject::find("AdClose"), nullptr);
    ad.LoadAd({});
    seconds(1.5);
    ad.Show();
    seconds(0.1);
    ASSERT_NE(eng::GameObject::find("AdClose"), nullptr);
    // The early Show left no trace: it neither opened anything nor was remembered for when the
    // load finished.
    EXPECT_EQ(heard, (Heard{"loaded", "opening"}));

    tap("AdPoster"); // the advert itself: nothing, and the game beneath hears nothing
    // Reports "left" but does not close the advert, which still has its close button afterwards.
    tap("AdLearnMore");
    EXPECT_EQ(game->presses, 0);
    tap("AdClose");
    seconds(0.1);
    EXPECT_EQ(heard, (Heard{"loaded", "opening", "left", "closed"}));
    EXPECT_EQ(eng::GameObject::find("AdClose"), nullptr);
    EXPECT_FALSE(ad.IsLoaded()) << "one load serves one showing";

    const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, {640, 360}};
    engine_->runFrame(kFrame, {&down, 1});
    EXPECT_EQ(game->presses, 1) << "closed, the game has its input back";
}

TEST_F(HouseAdsTest, TheRewardedClipCountsDownRewardsAtItsEndAndOnlyThenOffersClose) {
    HouseAdSettings::setClipSeconds(3);
    auto& video = RewardBasedVideoAd::Instance();
    record(video.events());
    video.LoadAd({}, "unit");
    seconds(1.5);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    // The countdown rounds up: 0.2 s into a 3 s clip 2.8 s remain and it says 3, at 1.7 s 1.3 s
    // remain and it says 2, and at 3.2 s the reward has come.
    seconds(0.2);
    EXPECT_EQ(heard, (Heard{"loaded", "opening", "started"}));
    // The pointer is kept across frames, so the advert must update this one text rather than build
    // a new one.
    auto* countdown = eng::GameObject::find("AdCountdown")->getComponent<eng::UIText>();
    EXPECT_EQ(countdown->text, "Reward in 3");
    EXPECT_EQ(eng::GameObject::find("AdClose"), nullptr) << "no way out while the clip plays";
    seconds(1.5);
    EXPECT_EQ(countdown->text, "Reward in 2");
    seconds(1.5);
    EXPECT_EQ(countdown->text, "Reward earned");
    EXPECT_EQ(heard.back(), "rewarded 100 coins");
    // The button was absent during the clip, so this tap also proves that it appears once the
    // reward is earned.
    tap("AdClose");
    seconds(0.1);
    EXPECT_EQ(heard, (Heard{"loaded", "opening", "started", "rewarded 100 coins", "closed"}));
    EXPECT_FALSE(video.IsLoaded());
}

TEST_F(HouseAdsTest, ABannerShowsOnceLoadedTakesOnlyItsOwnTapsAndGoesWhenDestroyed) {
    auto* game = eng::GameObject::create("Game")->addComponent<PressCounter>();
    // Held in an optional so that the test can destroy the banner midway with reset.
    std::optional<BannerView> banner(std::in_place, "unit", AdSize::SmartBanner, AdPosition::Bottom);
    record(banner->events());
    banner->LoadAd({});
    // Asked for before the load is done; unlike an interstitial, the banner remembers this and
    // appears once loaded.
    banner->Show();
    seconds(0.5);
    EXPECT_EQ(eng::GameObject::find("AdBanner"), nullptr) << "still loading";
    seconds(1);
    auto* shown = eng::GameObject::find("AdBanner");
    ASSERT_NE(shown, nullptr);
    const auto* image = shown->getComponent<eng::UIImage>();
    EXPECT_FLOAT_EQ(image->place(image->size).max.x - image->place(image->size).min.x,
                    static_cast<float>(eng::Screen::width()))
        << "full width";

    // Pointer y grows upwards from the bottom edge: 400 is above the banner, 5 is on it.
    const eng::InputEvent above{eng::InputEvent::Type::PointerDown, 0, {640, 400}};
    engine_->runFrame(kFrame, {&above, 1});
    EXPECT_EQ(game->presses, 1) << "taps above the banner reach the game";
    // what a bot asks before it presses a unit
    EXPECT_FALSE(HouseAdStage::takesPressAt({640, 400}));
    EXPECT_TRUE(HouseAdStage::takesPressAt({640, 5}));
    tap("AdBanner");
    seconds(0.1);
    // Still the one press from above the banner; the tap on the banner itself went no further.
    EXPECT_EQ(game->presses, 1);
    EXPECT_EQ(heard, (Heard{"loaded", "opening", "left"}));

    banner.reset();
    seconds(0.1);
    EXPECT_EQ(eng::GameObject::find("AdBanner"), nullptr);
    // The press area goes with the picture, so the same point is the game's again.
    EXPECT_FALSE(HouseAdStage::takesPressAt({640, 5}));
}

TEST_F(HouseAdsTest, AnAdvertLetGoHearsNothingMoreButAShownOneStaysAndReportsItsClose) {
    auto ad = std::make_unique<InterstitialAd>("unit");
    record(ad->events());
    ad->LoadAd({});
    // Destroyed while still loading: the load must not call the handlers later.
    ad.reset();
    seconds(2);
    EXPECT_TRUE(heard.empty());

    ad = std::make_unique<InterstitialAd>("unit");
    record(ad->events());
    ad->LoadAd({});
    seconds(1.5);
    ad->Show();
    // The showing advert must keep the handlers itself, since "closed" is still expected after its
    // owner is gone.
    ad.reset(); // the next screen asks for a new one while this one shows
    seconds(0.5);
    ASSERT_NE(eng::GameObject::find("AdClose"), nullptr);
    tap("AdClose");
    seconds(0.1);
    EXPECT_EQ(eng::GameObject::find("AdClose"), nullptr);
    // The list was never cleared, so it also shows that the first advert stayed silent.
    EXPECT_EQ(heard, (Heard{"loaded", "opening", "closed"}));
}

} // namespace
