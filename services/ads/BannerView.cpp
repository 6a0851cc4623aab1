/*
 * Presents a shared HouseAd as a banner; the load state, the events and the wait to be shown all
 * live in that object.
 */
#include "services/ads/BannerView.h"

#include "services/ads/HouseAd.h"

BannerView::BannerView(std::string unitId, AdSize, AdPosition)
    : ad_(std::make_shared<HouseAd>(AdKind::Banner, std::move(unitId))) {}

BannerView::~BannerView() {
    Destroy();
}

AdEvents& BannerView::events() {
    return ad_->events();
}

void BannerView::LoadAd(const AdRequest&) {
    ad_->load();
}

void BannerView::Show() {
    ad_->showOnceLoaded();
}

void BannerView::Hide() {
    ad_->withdraw();
}

void BannerView::Destroy() {
    if (ad_) {
        ad_->withdraw();
        // Events already queued may still reach the advert while something shares it; they then
        // find no callbacks set.
        ad_->events() = {};
    }
}

bool BannerView::isShowing() const {
    return ad_->status() == HouseAd::Status::Showing;
}
