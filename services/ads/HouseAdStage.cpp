/*
 * Runs house adverts from load to close. load() queues an advert with the time it is due, update()
 * marks due ones loaded or failed, and show() puts one into the banner slot or the full-screen
 * slot and switches on its pictures. Input arrives in takes() through the overlay that get()
 * registers, and a press and release on one button becomes a click() that closes the advert or
 * opens the link. Owners hear of these steps through callbacks posted on the advert.
 */
#include "services/ads/HouseAdStage.h"

#include "engine/core/ServiceQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RunWide.h"
#include "engine/time/Time.h"
#include "services/ads/HouseAdSettings.h"

#include <algorithm>
#include <utility>

namespace {

constexpr AdReward kClipReward{"coins", 100};

} // namespace

HouseAdStage& HouseAdStage::get() {
    auto& stage = eng::runWide<HouseAdStage>("HouseAds");
    // built here, not in awake: a scene being built defers awake, and an advert may show at once
    if (!stage.built_) {
        stage.built_ = true;
        stage.view_.build(stage.gameObject());
        // The callback keeps a reference to the stage, so onDestroy() has to remove it; the
        // returned number is kept for that.
        stage.overlay_ =
            eng::Input::addOverlay([&stage](const eng::InputEvent& e) { return stage.takes(e); });
    }
    return stage;
}

// Looks the object up by name instead of calling get(), so that merely asking about a press does
// not create the stage.
bool HouseAdStage::takesPressAt(eng::Vec2 point) {
    const auto* object = eng::GameObject::find("HouseAds");
    const auto* stage = object ? object->getComponent<HouseAdStage>() : nullptr;
    return stage && stage->built_ &&
           (stage->fullScreenShowing() || stage->view_.buttonAt(point) != HouseAdView::Button::None);
}

void HouseAdStage::load(std::shared_ptr<HouseAd> ad) {
    if (HouseAdSettings::mode() == HouseAdSettings::Mode::Never) {
        return; // stays loading for good
    }
    // With the default 1.2 seconds, a load asked for at 10.0 is due at 11.2. Only a weak pointer
    // is queued, so an advert dropped meanwhile is simply forgotten.
    loading_.push_back({ad, eng::Time::unscaledTime() + HouseAdSettings::loadSeconds()});
}

bool HouseAdStage::show(std::shared_ptr<HouseAd> ad) {
    if (ad->kind() == AdKind::Banner) {
        if (auto old = banner_.lock(); old && old != ad) {
            // The banner that gives way was not used up, so it returns to Loaded. Showing a banner
            // posts no opening event; that comes with a tap in click().
            old->setStatus(HouseAd::Status::Loaded);
        }
        banner_ = ad;
        ad->setStatus(HouseAd::Status::Showing);
        view_.showBanner(true);
        view_.layout();
        return true;
    }
    if (fullScreenShowing()) {
        return false; // one full-screen advert at a time, as on a phone
    }
    fullScreen_ = ad;
    ad->setStatus(HouseAd::Status::Showing);
    openedAt_ = eng::Time::unscaledTime();
    // These marks belong to one showing. Left over from the last clip, they would keep the next
    // one from reporting its start or giving its reward.
    clipStarted_ = rewardGiven_ = false;
    pressed_ = HouseAdView::Button::None;
    const bool video = ad->kind() == AdKind::RewardedVideo;
    view_.showInterstitial(!video);
    view_.showVideo(video);
    view_.layout();
    ad->post([](AdEvents& e) {
        if (e.opening) {
            e.opening();
        }
    });
    return true;
}

void HouseAdStage::withdraw(const HouseAd& ad) {
    // Only the advert in the banner slot is withdrawn; for another one, or an empty slot, the
    // addresses differ and nothing happens.
    if (banner_.lock().get() == &ad) {
        banner_.reset();
        view_.showBanner(false);
    }
}

void HouseAdStage::update() {
    finishLoads();
    if (banner_.expired()) {
        view_.showBanner(false); // its owner let it go
    }
    playVideo();
    view_.layout();
}

void HouseAdStage::finishLoads() {
    const double now = eng::Time::unscaledTime();
    const bool fail = HouseAdSettings::mode() == HouseAdSettings::Mode::Fail;
    // Due adverts are gathered first and handled after the erase, so nothing called on them can
    // alter loading_ while it is being walked.
    std::vector<std::shared_ptr<HouseAd>> done;
    std::erase_if(loading_, [&](const Loading& entry) {
        auto ad = entry.ad.lock();
        if (!ad || ad->status() != HouseAd::Status::Loading) {
            return true;
        }
        // The tiny slack lets a load finish on the frame it is due despite rounding in the sum.
        if (now + 1e-9 < entry.readyAt) {
            return false;
        }
        done.push_back(ad);
        return true;
    });
    for (auto& ad : done) {
        if (fail) {
            ad->setStatus(HouseAd::Status::Failed);
            // The message is copied into the callback, so a later change of the settings does not
            // alter what this failure reports.
            ad->post([message = HouseAdSettings::failureMessage()](AdEvents& e) {
                if (e.failedToLoad) {
                    e.failedToLoad(message);
                }
            });
            continue;
        }
        ad->setStatus(HouseAd::Status::Loaded);
        // Dead entries are dropped before each addition, which keeps the list from growing with
        // every load of a long run.
        std::erase_if(served_, [](const auto& weak) { return weak.expired(); });
        served_.push_back(ad);
        ad->post([](AdEvents& e) {
            if (e.loaded) {
                e.loaded();
            }
        });
        if (ad->waitsToShow()) {
            ad->showOnceLoaded();
        }
    }
}

void HouseAdStage::playVideo() {
    const auto& ad = fullScreen_;
    if (!ad || ad->kind() != AdKind::RewardedVideo) {
        return;
    }
    if (!clipStarted_) {
        clipStarted_ = true;
        ad->post([](AdEvents& e) {
            if (e.started) {
                e.started();
            }
        });
    }
    const double length = HouseAdSettings::clipSeconds();
    // Capped at the clip's length: 7.5 seconds into a 6-second clip gives 6, so the test below
    // holds from the end onwards and rewardGiven_ limits the reward to one.
    const double at = std::min(eng::Time::unscaledTime() - openedAt_, length);
    view_.playClip(at, length);
    if (at >= length && !rewardGiven_) {
        rewardGiven_ = true;
        ad->post([](AdEvents& e) {
            if (e.rewarded) {
                e.rewarded(kClipReward);
            }
        });
    }
}

bool HouseAdStage::takes(const eng::InputEvent& event) {
    using Type = eng::InputEvent::Type;
    const bool modal = fullScreenShowing();
    if (event.type == Type::KeyDown || event.type == Type::KeyUp) {
        return modal;
    }
    if (event.type == Type::PointerDown) {
        pressed_ = view_.buttonAt(event.position);
        // A press that starts on the banner is remembered, so moves and the release that follow
        // stay away from the game even when the pointer slides off.
        pressTaken_ = modal || pressed_ == HouseAdView::Button::Banner;
        return pressTaken_;
    }
    // Worked out before the click below, since closing the advert ends the modal state and the
    // same release would otherwise fall through to the game.
    const bool taken = modal || pressTaken_;
    if (event.type == Type::PointerUp) {
        const auto released = view_.buttonAt(event.position);
        const auto pressed = std::exchange(pressed_, HouseAdView::Button::None);
        pressTaken_ = false;
        // As with ordinary buttons, sliding off before letting go cancels the click.
        if (released == pressed && released != HouseAdView::Button::None) {
            click(released);
        }
    }
    return taken;
}

void HouseAdStage::click(HouseAdView::Button button) {
    switch (button) {
    case HouseAdView::Button::Close: closeFullScreen(); break;
    case HouseAdView::Button::LearnMore:
        if (fullScreen_) {
            fullScreen_->post([](AdEvents& e) {
                if (e.leavingApplication) {
                    e.leavingApplication();
                }
            });
            HouseAdSettings::openLink();
        }
        break;
    case HouseAdView::Button::Banner:
        if (auto ad = banner_.lock()) {
            ad->post([](AdEvents& e) {
                if (e.opening) {
                    e.opening();
                }
                if (e.leavingApplication) {
                    e.leavingApplication();
                }
            });
            HouseAdSettings::openLink();
        }
        break;
    case HouseAdView::Button::None: break;
    }
}

void HouseAdStage::closeFullScreen() {
    // Emptying the slot first means fullScreenShowing() is already false when the owner hears of
    // the close, so a new advert can be shown from there.
    auto ad = std::exchange(fullScreen_, nullptr);
    if (!ad) {
        return;
    }
    view_.showInterstitial(false);
    view_.showVideo(false);
    // a shown advert is used up: the next one needs a new load
    ad->setStatus(HouseAd::Status::Idle);
    // held until its close is told: its owner may have let it go while it showed
    eng::ServiceQueue::post([ad] {
        if (ad->events().closed) {
            ad->events().closed();
        }
    });
}

void HouseAdStage::onDestroy() {
    eng::Input::removeOverlay(overlay_);
    // what was loaded or under way ends with the stage (the program, or a test's engine)
    for (auto& entry : loading_) {
        // Unfinished loads join the served ones so that one loop returns them all to Idle; adverts
        // already gone are skipped.
        served_.push_back(entry.ad);
    }
    for (auto& weak : served_) {
        if (auto ad = weak.lock()) {
            ad->setStatus(HouseAd::Status::Idle);
        }
    }
    if (fullScreen_) {
        fullScreen_->setStatus(HouseAd::Status::Idle);
        fullScreen_.reset();
    }
}
