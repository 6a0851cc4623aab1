/*
 * Moves an advert through its states and leaves loading and drawing to HouseAdStage.
 */
#include "services/ads/HouseAd.h"

#include "engine/core/ServiceQueue.h"
#include "services/ads/HouseAdStage.h"

void HouseAd::load() {
    if (status_ == Status::Loading || status_ == Status::Showing) {
        return;
    }
    status_ = Status::Loading;
    HouseAdStage::get().load(shared_from_this());
}

bool HouseAd::show() {
    if (status_ != Status::Loaded) {
        return false;
    }
    return HouseAdStage::get().show(shared_from_this());
}

void HouseAd::showOnceLoaded() {
    // The wait is kept only while a load is under way; asked from Idle or Failed, the request is
    // dropped.
    waitsToShow_ = !show() && status_ == Status::Loading;
}

void HouseAd::withdraw() {
    waitsToShow_ = false;
    if (status_ == Status::Showing) {
        HouseAdStage::get().withdraw(*this);
        status_ = Status::Loaded;
    }
}

void HouseAd::post(std::function<void(AdEvents&)> event) {
    // The weak pointer keeps a queued event from prolonging the advert's life; the lock holds it
    // while the event runs.
    eng::ServiceQueue::post([weak = weak_from_this(), event = std::move(event)] {
        if (auto ad = weak.lock()) {
            event(ad->events_);
        }
    });
}
