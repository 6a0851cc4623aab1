/*
 * Forwards loading, showing and event access to one shared house ad, built on first use; LoadAd
 * ignores the request and unit id and does nothing while a clip is loaded.
 */
#include "services/ads/RewardBasedVideoAd.h"

#include "services/ads/HouseAd.h"

RewardBasedVideoAd& RewardBasedVideoAd::Instance() {
    static RewardBasedVideoAd instance;
    return instance;
}

RewardBasedVideoAd::RewardBasedVideoAd() : ad_(std::make_shared<HouseAd>(AdKind::RewardedVideo, "")) {}

AdEvents& RewardBasedVideoAd::events() {
    return ad_->events();
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string&) {
    if (!IsLoaded()) {
        ad_->load();
    }
}

bool RewardBasedVideoAd::IsLoaded() const {
    return ad_->isLoaded();
}

void RewardBasedVideoAd::Show() {
    ad_->show();
}
