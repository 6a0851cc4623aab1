/*
 * Keeps one advert object alive across scene changes and drives the SDK through requests and event
 * handlers. awake() settles which manager survives, start() initialises the SDK and makes the
 * first requests, and from then on the closing of an interstitial or a video triggers the next
 * request. The closing of a video also runs videoClosed(), which updates the stored money. The
 * handlers capture this manager, so onDestroy() detaches those that sit on the shared video
 * object.
 */
#include "game/shell/AdvertManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shell/DesktopOpener.h"
#include "game/shell/FreeCoinController.h"
#include "game/shell/ServiceSettings.h"
#include "game/shell/TapScreen.h"
#include "services/ads/BannerView.h"
#include "services/ads/HouseAdSettings.h"
#include "services/ads/InterstitialAd.h"
#include "services/ads/MobileAds.h"
#include "services/ads/RewardBasedVideoAd.h"

namespace {

using eng::PlayerPrefs;

// The screens whose coin label counts the prize up when a video closes over them.
constexpr const char* kCoinScreens[] = {"MenuController", "LeagueSelectionController"};

} // namespace

// Null is accepted so that find() can hand over its lookup unchecked: a missing object and an
// object without the component both give null.
AdvertManager* AdvertManager::of(eng::GameObject* object) {
    return object ? object->getComponent<AdvertManager>() : nullptr;
}

AdvertManager* AdvertManager::find() {
    return of(eng::GameObject::findWithTag(objectTag));
}

// The tag set here is the one find() and the duplicate check in awake() search for, so an object
// made without it would go unnoticed by both.
eng::GameObject* AdvertManager::createObject() {
    auto* object = eng::GameObject::create("AdvertManager", objectTag);
    object->addComponent<eng::AudioSource>();
    auto* manager = object->addComponent<AdvertManager>();
    manager->coinPrizeSfx = eng::AudioClip::load("coin");
    auto* line = eng::GameObject::create("AdStatus");
    line->transform().setParent(&object->transform(), false);
    manager->status = line->addComponent<eng::TextMesh>();
    manager->status->enabled = false; // kept for developers; players never see it
    return object;
}

// Defined here because the header only forward-declares the banner and interstitial types, and
// unique_ptr needs the complete types to delete them.
AdvertManager::~AdvertManager() = default;

void AdvertManager::awake() {
    // a second start-up scene brings a second manager: the first one stays the only one
    for (auto* other : eng::GameObject::findGameObjectsWithTag(objectTag)) {
        // A tagged object counts as a rival only if it really carries a manager. The flag is set
        // before the destroy call so that start() and onDestroy() leave the first manager's
        // adverts alone, and the early return keeps a duplicate from registering a scene listener.
        if (other != &gameObject() && of(other)) {
            duplicate_ = true;
            eng::GameObject::destroy(&gameObject());
            return;
        }
    }
    adCounter = 0;
    eng::GameObject::dontDestroyOnLoad(&gameObject());
    // The handle is kept because the lambda captures this manager; onDestroy() needs it to
    // unregister before the pointer goes stale.
    sceneListener_ = eng::SceneManager::addSceneLoadedListener(
        [this](const std::string&, int buildIndex) { sceneLoaded(buildIndex); });
}

// The order matters: the SDK is initialised before anything is requested, and the video's handlers
// are attached before its first load, so that no event of that load is missed. No banner is
// requested here; that is left to callers.
void AdvertManager::start() {
    if (duplicate_) {
        return;
    }
    MobileAds::SetiOSAppPauseOnBackground(true);
    const auto& units = ServiceSettings::advertUnits();
    MobileAds::Initialize(units.appId);
    HouseAdSettings::setLink(ServiceSettings::webLink(),
                             [](const std::string& url) { DesktopOpener::open(url); });
    rewardBasedVideo = &RewardBasedVideoAd::Instance();
    subscribeToVideo();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

// A duplicate never registered a listener or took the video object, so it has nothing to undo.
void AdvertManager::onDestroy() {
    if (duplicate_) {
        return;
    }
    eng::SceneManager::removeSceneLoadedListener(sceneListener_);
    if (rewardBasedVideo) {
        // The video object comes from Instance() and is not owned here, so it can outlast this
        // manager; emptying its handlers stops later events from calling into a destroyed object.
        rewardBasedVideo->events() = {};
    }
}

// The manager outlives scene loads, and so does its banner: it stays up until one of these two
// scenes loads or RemoveBanner() is called.
void AdvertManager::sceneLoaded(int buildIndex) {
    eng::Log::info(eng::cat("Ads - Level Loaded: ", buildIndex));
    if ((buildIndex == 1 || buildIndex == 14) && bannerView) {
        RemoveBanner();
    }
}

void AdvertManager::setStatus(const std::string& text) {
    if (status) {
        status->text = text;
    }
}

// With onStatusLine false the text goes to the log alone, and the status line keeps showing the
// event before it.
void AdvertManager::report(const std::string& text, bool onStatusLine) {
    eng::Log::info(text);
    if (onStatusLine) {
        setStatus(text);
    }
}

void AdvertManager::RequestBanner() {
    // One counter numbers the requests of all three kinds. start() uses 1 for the interstitial and
    // 2 for the video, so a banner requested straight after it shows as [3].
    ++adCounter;
    // The old banner is released before the new one is made, so this manager never holds two at
    // once.
    bannerView.reset();
    const auto& units = ServiceSettings::advertUnits();
    bannerView = std::make_unique<BannerView>(units.banner, AdSize::SmartBanner, AdPosition::Bottom);
    auto& events = bannerView->events();
    events.loaded = [this] {
        eng::Log::info("HandleAdLoaded event received");
        setStatus("HandleAdLoaded event received.");
    };
    events.failedToLoad = [this](const std::string& message) {
        report("HandleFailedToReceiveAd event received with message: " + message);
    };
    events.opening = [this] { report("HandleAdOpened event received"); };
    events.closed = [this] { report("HandleAdClosed event received", false); };
    events.leavingApplication = [this] { report("HandleAdLeftApplication event received", false); };
    setStatus(eng::cat("Requesting Banner [", adCounter, "]"));
    bannerView->LoadAd(AdRequest{});
    bannerView->Show();
}

// The pointer is cleared at the end, so a second call finds no banner and does nothing.
void AdvertManager::RemoveBanner() {
    if (bannerView) {
        bannerView->Hide();
        bannerView->Destroy();
        bannerView.reset();
    }
}

// Each request builds a new interstitial, so the handlers have to be attached again every time,
// and before LoadAd() so that an early result is still reported.
void AdvertManager::RequestInterstitial() {
    ++adCounter;
    interstitial.reset();
    interstitial = std::make_unique<InterstitialAd>(ServiceSettings::advertUnits().interstitial);
    auto& events = interstitial->events();
    events.loaded = [this] {
        eng::Log::info("HandleInterstitialLoaded event received");
        setStatus("HandleInterstitialLoaded event received.");
    };
    events.failedToLoad = [this](const std::string& message) {
        report("HandleInterstitialFailedToLoad event received with message: " + message);
    };
    events.opening = [this] { report("HandleInterstitialOpened event received"); };
    events.closed = [this] {
        report("HandleInterstitialClosed event received");
        // the closed advert is used up: a fresh one loads for the next screen change
        RequestInterstitial();
    };
    events.leavingApplication = [this] { report("HandleInterstitialLeftApplication event received"); };
    setStatus(eng::cat("Requesting Interstitial [", adCounter, "]"));
    interstitial->LoadAd(AdRequest{});
}

// Unlike the other two kinds, the video object is reused: its handlers stay attached from start(),
// and only the load is repeated. The request is counted and shown even when there is no video
// object yet.
void AdvertManager::RequestRewardBasedVideo() {
    ++adCounter;
    setStatus(eng::cat("Requesting Video [", adCounter, "]"));
    if (rewardBasedVideo) {
        rewardBasedVideo->LoadAd(AdRequest{}, ServiceSettings::advertUnits().rewardedVideo);
    }
}

// When no advert is loaded the call only logs: it neither waits nor starts a request, so the
// caller carries on without an advert.
void AdvertManager::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    eng::Log::info("Interstitial is not ready yet");
}

// The loaded check also covers the null pointer, which is why Show() can be called without another
// test.
void AdvertManager::ShowRewardBasedVideo() {
    if (isRewardBasedVideoLoaded()) {
        eng::Log::info("Reward based video ad is ready to show....................");
        rewardBasedVideo->Show();
        return;
    }
    report("Reward based video ad is not ready yet");
}

bool AdvertManager::isRewardBasedVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// Called once, from start(), after rewardBasedVideo is set; the pointer is used here without a
// null check.
void AdvertManager::subscribeToVideo() {
    auto& events = rewardBasedVideo->events();
    events.loaded = [this] { report("HandleRewardBasedVideoLoaded event received"); };
    events.failedToLoad = [this](const std::string& message) {
        report("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    };
    events.opening = [this] { report("HandleRewardBasedVideoOpened event received"); };
    events.started = [this] { report("HandleRewardBasedVideoStarted event received"); };
    events.rewarded = [this](const AdReward& reward) {
        // the prize is paid when the video closes
        report(
            eng::cat("HandleRewardBasedVideoRewarded event received for ", reward.amount, " ", reward.type));
    };
    events.closed = [this] {
        eng::Log::info("HandleRewardBasedVideoClosed event received");
        videoClosed();
    };
    events.leavingApplication = [this] { report("HandleRewardBasedVideoLeftApplication event received"); };
}

// A stored flag other than 0 skips the payment and the wait time, but the sound and the request
// for the next video follow either way.
void AdvertManager::videoClosed() {
    if (PlayerPrefs::getInt(prefkeys::FreeCoinBtnCallVideo) == 0) {
        eng::Log::info("Video has been watched. We should now grant the prize! .......................");
        // The balance is read before the prize is stored, since the coin label has to count from
        // the old amount to the new one. Reading it after the add would start the count too high.
        const int before = StoredCounter::read(prefkeys::PlayerMoney);
        const int after = StoredCounter::saturatingAdd(before, FreeCoinController::prizeAmount);
        for (const char* screenTag : kCoinScreens) {
            auto* screenObject = eng::GameObject::findWithTag(screenTag);
            // A screen that is not in the scene, or has no TapScreen, is passed over; the prize is
            // stored below whether or not a label was animated.
            if (auto* screen = screenObject ? screenObject->getComponent<TapScreen>() : nullptr) {
                screen->startRoutine(screen->animateCoin(before, after));
                setStatus("Run coin anim...");
            }
        }
        StoredCounter::add(prefkeys::PlayerMoney, FreeCoinController::prizeAmount);
        PlayerPrefs::setInt(prefkeys::ShortenedWaitTime, FreeCoinController::prizeTimeInterval);
    }
    if (auto* audio = gameObject().getComponent<eng::AudioSource>()) {
        audio->playUnlessPlaying(coinPrizeSfx);
    }
    RequestRewardBasedVideo();
}
