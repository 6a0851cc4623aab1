#pragma once

#include "engine/core/Math.h"
#include "engine/render/UIElement.h"

#include <string>

namespace eng {
class GameObject;
class UIImage;
class UIText;
} // namespace eng

// The drawn house adverts: a banner along the bottom of the screen, a full-screen interstitial and
// a full-screen rewarded clip, each with its buttons. Made of screen pictures and texts under one
// object that outlives scene changes; laid out afresh each frame for the window's size.
class HouseAdView {
  public:
    enum class Button { None, Banner, Close, LearnMore };

    void build(eng::GameObject& root);

    void showBanner(bool shown);
    void showInterstitial(bool shown);
    void showVideo(bool shown);
    // The clip at `seconds` of `length`: its pictures move, the countdown runs; once it has played
    // the close button shows.
    void playClip(double seconds, double length);

    void layout();
    // The button under a screen point, among those showing.
    Button buttonAt(eng::Vec2 point) const;
    bool bannerContains(eng::Vec2 point) const;

  private:
    struct Box {
        eng::UIImage* image = nullptr;
        eng::UIText* label = nullptr;
    };
    void placeBox(eng::UIImage* image, eng::Vec2 min, eng::Vec2 size) const;
    void placeText(eng::UIText* text, eng::Vec2 centre, float size) const;
    static bool shows(const eng::UIImage* image);
    static bool contains(const eng::UIImage* image, eng::Vec2 point);

    eng::GameObject *banner_ = nullptr, *interstitial_ = nullptr, *video_ = nullptr;
    // banner
    eng::UIImage *bannerBack_ = nullptr, *bannerBall_ = nullptr, *bannerBadge_ = nullptr,
                 *bannerPlay_ = nullptr;
    eng::UIText *bannerText_ = nullptr, *bannerBadgeText_ = nullptr, *bannerPlayText_ = nullptr;
    // interstitial
    eng::UIImage *shade_ = nullptr, *poster_ = nullptr, *posterFrame_ = nullptr;
    eng::UIText *headline_ = nullptr, *tagline_ = nullptr, *interBadge_ = nullptr;
    Box interLearnMore_, interClose_;
    // rewarded clip
    eng::UIImage *videoBack_ = nullptr, *clipPitch_ = nullptr, *clipBall_ = nullptr, *clipRed_ = nullptr,
                 *clipBlue_ = nullptr, *progressBack_ = nullptr, *progress_ = nullptr;
    eng::UIText *caption_ = nullptr, *countdown_ = nullptr;
    Box videoLearnMore_, videoClose_;
    double clipAt_ = 0, clipLength_ = 1;
    int bannerLine_ = 0;
};
