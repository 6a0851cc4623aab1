#pragma once

#include "services/ads/AdEvents.h"

#include <functional>
#include <memory>
#include <string>

enum class AdKind { Banner, Interstitial, RewardedVideo };

// One advert slot of the stand-in: what it shows, how far its load is, and its owner's events.
// The SDK-shaped classes hold it shared; the stage that loads and draws it only looks at it, so
// an advert destroyed by its owner simply stops hearing anything.
class HouseAd : public std::enable_shared_from_this<HouseAd> {
  public:
    enum class Status { Idle, Loading, Loaded, Failed, Showing };

    HouseAd(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    Status status() const { return status_; }
    AdEvents& events() { return events_; }

    // Starts a load the stage finishes (or fails) later; a load under way or a shown advert is kept.
    void load();
    bool isLoaded() const { return status_ == Status::Loaded; }
    // Shows a loaded advert; false when there is none to show.
    bool show();
    // A banner asked to show before its load has finished appears once it has loaded.
    void showOnceLoaded();
    bool waitsToShow() const { return waitsToShow_; }
    // Takes a banner off the screen (hidden or destroyed by its owner).
    void withdraw();

    // The stage's side.
    void setStatus(Status status) { status_ = status; }
    // Queues one event for the next turn of the main loop, unless the advert is gone by then.
    void post(std::function<void(AdEvents&)> event);

  private:
    AdKind kind_;
    std::string unitId_;
    Status status_ = Status::Idle;
    bool waitsToShow_ = false;
    AdEvents events_;
};
