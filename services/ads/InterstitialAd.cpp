#include "services/ads/InterstitialAd.h"

#include "services/ads/HouseAd.h"

InterstitialAd::InterstitialAd(std::string unitId)
    : ad_(std::make_shared<HouseAd>(AdKind::Interstitial, std::move(unitId))) {}

InterstitialAd::~InterstitialAd() {
    Destroy();
}

AdEvents& InterstitialAd::events() {
    return ad_->events();
}

void InterstitialAd::LoadAd(const AdRequest&) {
    ad_->load();
}

bool InterstitialAd::IsLoaded() const {
    return ad_->isLoaded();
}

void InterstitialAd::Show() {
    ad_->show();
}

void InterstitialAd::Destroy() {
    // one on the screen stays there until the player closes it, and tells of its close
    if (ad_->status() != HouseAd::Status::Showing) {
        ad_->events() = {};
    }
}
