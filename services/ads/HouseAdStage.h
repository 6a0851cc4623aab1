#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "services/ads/HouseAd.h"
#include "services/ads/HouseAdView.h"

#include <memory>
#include <vector>

// The house adverts' side of the SDK: finishes loads after their moment (or fails them), draws the
// banner and the one full-screen advert, plays the rewarded clip, and takes the taps that land on
// them. A full-screen advert takes every input until the player closes it. Lives on one object that
// outlives scene changes, made when an advert first needs it.
class HouseAdStage : public eng::Behaviour {
  public:
    static HouseAdStage& get();

    void load(std::shared_ptr<HouseAd> ad);
    bool show(std::shared_ptr<HouseAd> ad);
    void withdraw(const HouseAd& ad);
    bool fullScreenShowing() const { return fullScreen_ != nullptr; }
    // Whether a press at this screen point goes to an advert (the banner, or one over the screen)
    // instead of the game; false while no advert was ever made.
    static bool takesPressAt(eng::Vec2 point);

    void update() override;
    void onDestroy() override;

  private:
    struct Loading {
        std::weak_ptr<HouseAd> ad;
        double readyAt;
    };
    void finishLoads();
    void playVideo();
    bool takes(const eng::InputEvent& event);
    void click(HouseAdView::Button button);
    void closeFullScreen();

    HouseAdView view_;
    std::vector<Loading> loading_;
    std::vector<std::weak_ptr<HouseAd>> served_; // loaded here, so they end with the stage
    std::weak_ptr<HouseAd> banner_;
    // held: like a phone's advert screen, a full-screen advert stays until the player closes it,
    // even when its owner has let it go meanwhile
    std::shared_ptr<HouseAd> fullScreen_;
    double openedAt_ = 0;
    bool clipStarted_ = false, rewardGiven_ = false;
    int overlay_ = 0;
    bool built_ = false;
    HouseAdView::Button pressed_ = HouseAdView::Button::None;
    bool pressTaken_ = false;
};
