#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>

class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
namespace eng {
class AudioClip;
class GameObject;
class TextMesh;
} // namespace eng

// The one object that talks to the advertising SDK, for the whole run: it holds the banner, the
// interstitial and the rewarded video, and pays the free coins when a rewarded video closes.
// Screens find it by its tag and ask it for adverts.
class AdvertManager : public eng::Behaviour {
  public:
    static constexpr const char* objectTag = "GoogleMobileAds";

    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::shared_ptr<eng::AudioClip> coinPrizeSfx;
    eng::TextMesh* status = nullptr; // the last advert event, for developers
    int adCounter = 0;

    // The manager on an object found by its tag; none for none.
    static AdvertManager* of(eng::GameObject* object);
    // The program's manager, when there is one.
    static AdvertManager* find();
    // The advert manager's object as a scene carries it.
    static eng::GameObject* createObject();

    ~AdvertManager() override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void ShowInterstitial();
    void ShowRewardBasedVideo();
    // Hides and destroys the banner, if there is one.
    void RemoveBanner();
    bool isRewardBasedVideoLoaded() const;

  private:
    void setStatus(const std::string& text);
    void report(const std::string& text, bool onStatusLine = true);
    void subscribeToVideo();
    void videoClosed();
    void sceneLoaded(int buildIndex);

    int sceneListener_ = -1;
    bool duplicate_ = false;
};
