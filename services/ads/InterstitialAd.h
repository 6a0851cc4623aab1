#pragma once

#include "services/ads/AdEvents.h"
#include "services/ads/AdRequest.h"

#include <memory>
#include <string>

class HouseAd;

// A full-screen advert shown at a screen change; the player closes it with its close button.
// One load serves one showing. Destroyed while on the screen, it stays until the player closes it
// and still reports that close (its owner must outlive it; the advert manager lives for the run).
class InterstitialAd {
  public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    AdEvents& events();
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

  private:
    std::shared_ptr<HouseAd> ad_;
};
