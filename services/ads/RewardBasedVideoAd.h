#pragma once

#include "services/ads/AdEvents.h"
#include "services/ads/AdRequest.h"

#include <memory>
#include <string>

class HouseAd;

// The SDK's one rewarded-video service: load a clip for an advert unit, ask whether one is
// loaded, show it. The clip plays for several seconds with a countdown; the close button shows
// once it has played, and the reward event comes then. One load serves one showing.
class RewardBasedVideoAd {
  public:
    static RewardBasedVideoAd& Instance();

    AdEvents& events();
    // The house clip is the same for every unit. A loaded clip stays loaded until it is shown.
    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();

  private:
    RewardBasedVideoAd();
    std::shared_ptr<HouseAd> ad_;
};
