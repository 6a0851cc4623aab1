#pragma once

#include "services/ads/AdEvents.h"
#include "services/ads/AdRequest.h"

#include <memory>
#include <string>

class HouseAd;

enum class AdSize { SmartBanner }; // the full width of the screen
enum class AdPosition { Bottom };

// A banner advert along the bottom of the screen. Shown before its load has finished, it appears
// once it has loaded. Destroying it (or letting it go) takes it off the screen.
class BannerView {
  public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    AdEvents& events();
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool isShowing() const;

  private:
    std::shared_ptr<HouseAd> ad_;
};
