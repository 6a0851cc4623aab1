/*
 * Builds the adverts' pictures and texts once and moves them every frame. build() has to come
 * first, since the other methods use the objects it creates; it leaves all three groups hidden.
 * The show methods switch whole groups, playClip() stores the clip's position and sets its words,
 * and layout() turns that position and the screen size into places for the groups that are
 * switched on. buttonAt() tests points against the same images, so what can be tapped follows what
 * was last laid out.
 */
#include "services/ads/HouseAdView.h"

#include "engine/input/Input.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/ads/HouseAdArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

using eng::Vec2;
using eng::Vec4;

// Banner parts use orders 900 to 902 and full-screen parts 1000 to 1004, so an advert over the
// screen also covers a banner that is still showing.
constexpr int kBannerOrder = 900;
constexpr int kFullScreenOrder = 1000;

constexpr Vec4 kNavy{0.07f, 0.11f, 0.24f, 1};
constexpr Vec4 kGold{1, 0.79f, 0.16f, 1};
constexpr Vec4 kGreen{0.18f, 0.63f, 0.35f, 1};
constexpr Vec4 kWhite{0.96f, 0.97f, 0.98f, 1};
constexpr Vec4 kGrey{0.22f, 0.24f, 0.28f, 1};

constexpr std::array<const char*, 3> kBannerLines{"New floodlit stadiums in the shop tonight!",
                                                  "Nine leagues, one champion: can you win them all?",
                                                  "Power, time and aim: upgrade your team!"};
// Time each banner line stays before the next; all three take 18 seconds to come round.
constexpr double kBannerLineSeconds = 6;

eng::GameObject* child(eng::GameObject& parent, const char* name) {
    auto* object = eng::GameObject::create(name, "HouseAd");
    object->transform().setParent(&parent.transform(), false);
    return object;
}

eng::UIImage* image(eng::GameObject& parent, const char* name, Vec4 colour, int order,
                    std::shared_ptr<eng::Texture> texture = nullptr) {
    auto* ui = child(parent, name)->addComponent<eng::UIImage>();
    // With anchor and pivot at zero, an image's offset is its lower left corner measured from the
    // screen's lower left, which placeBox() and the sums in layout() rely on.
    ui->anchor = {0, 0};
    ui->pivot = {0, 0};
    ui->colour = colour;
    ui->order = order;
    ui->texture = std::move(texture);
    return ui;
}

eng::UIText* text(eng::GameObject& parent, const char* name, std::string content, Vec4 colour, int order,
                  bool bold = false) {
    auto* ui = child(parent, name)->addComponent<eng::UIText>();
    // The pivot is left for placeText(), which centres the label on each layout.
    ui->anchor = {0, 0};
    ui->text = std::move(content);
    ui->colour = colour;
    ui->order = order;
    ui->bold = bold;
    return ui;
}

float smooth(float t) {
    return eng::smoothstep(0, 1, t);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace

void HouseAdView::build(eng::GameObject& root) {
    banner_ = child(root, "AdBannerView");
    bannerBack_ = image(*banner_, "AdBanner", kNavy, kBannerOrder);
    bannerBall_ = image(*banner_, "AdBannerBall", kWhite, kBannerOrder + 1, houseadart::ball());
    bannerBadge_ = image(*banner_, "AdBannerBadge", kGold, kBannerOrder + 1);
    bannerBadgeText_ = text(*banner_, "AdBannerBadgeText", "Ad", kNavy, kBannerOrder + 2, true);
    bannerText_ = text(*banner_, "AdBannerText", kBannerLines[0], kWhite, kBannerOrder + 1);
    bannerPlay_ = image(*banner_, "AdBannerPlay", kGreen, kBannerOrder + 1);
    bannerPlayText_ = text(*banner_, "AdBannerPlayText", "PLAY", kWhite, kBannerOrder + 2, true);

    interstitial_ = child(root, "AdInterstitial");
    shade_ = image(*interstitial_, "AdShade", {0.02f, 0.03f, 0.06f, 0.94f}, kFullScreenOrder);
    posterFrame_ = image(*interstitial_, "AdPosterFrame", kGold, kFullScreenOrder + 1);
    poster_ = image(*interstitial_, "AdPoster", {1, 1, 1, 1}, kFullScreenOrder + 2, houseadart::poster());
    headline_ = text(*interstitial_, "AdHeadline", "CUP NIGHTS UNDER THE FLOODLIGHTS", kGold,
                     kFullScreenOrder + 3, true);
    tagline_ =
        text(*interstitial_, "AdTagline", "Ten stadiums, five formations, one trophy. Your team is waiting.",
             kWhite, kFullScreenOrder + 3);
    interBadge_ = text(*interstitial_, "AdBadge", "Ad", kGold, kFullScreenOrder + 3, true);
    // The label sits one order above its image so that it stays readable. Only the image is tested
    // for taps.
    interLearnMore_ = {
        image(*interstitial_, "AdLearnMore", kGreen, kFullScreenOrder + 3),
        text(*interstitial_, "AdLearnMoreText", "Learn more", kWhite, kFullScreenOrder + 4, true)};
    interClose_ = {image(*interstitial_, "AdClose", kGrey, kFullScreenOrder + 3, houseadart::disc()),
                   text(*interstitial_, "AdCloseText", "X", kWhite, kFullScreenOrder + 4, true)};

    video_ = child(root, "AdVideo");
    videoBack_ = image(*video_, "AdVideoBack", {0, 0, 0, 1}, kFullScreenOrder);
    clipPitch_ = image(*video_, "AdClipPitch", {1, 1, 1, 1}, kFullScreenOrder + 1, houseadart::pitch());
    clipRed_ = image(*video_, "AdClipRed", {0.85f, 0.2f, 0.2f, 1}, kFullScreenOrder + 2, houseadart::disc());
    clipBlue_ = image(*video_, "AdClipBlue", {0.2f, 0.4f, 0.9f, 1}, kFullScreenOrder + 2, houseadart::disc());
    clipBall_ = image(*video_, "AdClipBall", {1, 1, 1, 1}, kFullScreenOrder + 3, houseadart::ball());
    caption_ = text(*video_, "AdCaption", "", kWhite, kFullScreenOrder + 4, true);
    countdown_ = text(*video_, "AdCountdown", "", kGold, kFullScreenOrder + 4, true);
    progressBack_ = image(*video_, "AdProgressBack", kGrey, kFullScreenOrder + 1);
    progress_ = image(*video_, "AdProgress", kGold, kFullScreenOrder + 2);
    videoLearnMore_ = {image(*video_, "AdLearnMore", kGreen, kFullScreenOrder + 3),
                       text(*video_, "AdLearnMoreText", "Learn more", kWhite, kFullScreenOrder + 4, true)};
    videoClose_ = {image(*video_, "AdClose", kGrey, kFullScreenOrder + 3, houseadart::disc()),
                   text(*video_, "AdCloseText", "X", kWhite, kFullScreenOrder + 4, true)};

    showBanner(false);
    showInterstitial(false);
    showVideo(false);
}

void HouseAdView::showBanner(bool shown) {
    banner_->setActive(shown);
}

void HouseAdView::showInterstitial(bool shown) {
    interstitial_->setActive(shown);
}

void HouseAdView::showVideo(bool shown) {
    video_->setActive(shown);
    if (shown) {
        // Rewinds to the start, which hides the close button left over from an earlier clip. The
        // length is the last one known; the stage passes the current one on its next update.
        playClip(0, clipLength_);
    }
}

void HouseAdView::playClip(double seconds, double length) {
    clipAt_ = seconds;
    // Keeps the divisions by clipLength_ valid for a clip of zero length. The test for having
    // played uses the length as given, so such a clip counts as played at once.
    clipLength_ = std::max(length, 0.001);
    const bool played = seconds >= length;
    videoClose_.image->gameObject().setActive(played);
    videoClose_.label->gameObject().setActive(played);
    // Rounded up so the countdown does not reach 0 early: in a 6-second clip, 0.5 seconds in shows
    // 6 and 5.2 seconds in shows 1.
    const int left = static_cast<int>(std::ceil(length - seconds));
    countdown_->text = played ? "Reward earned" : "Reward in " + std::to_string(left);
    const float u = static_cast<float>(seconds / clipLength_);
    // In a 6-second clip the words change at about 2 and 4.2 seconds. The second change, at 0.7,
    // is the moment the ball arrives in layout(), so the two numbers belong together.
    caption_->text = u < 0.33f  ? "Pull back and aim..."
                     : u < 0.7f ? "...let go!"
                                : "GOAL! The coins are yours.";
}

void HouseAdView::placeBox(eng::UIImage* image, Vec2 min, Vec2 size) const {
    image->offset = min;
    image->size = size;
}

void HouseAdView::placeText(eng::UIText* label, Vec2 centre, float size) const {
    label->pivot = {0.5f, 0.5f};
    label->offset = centre;
    label->fontSize = size;
}

// Reads the screen size on each call, so a resized window is right on the next frame. Groups that
// are switched off are skipped and keep their old places until shown, which is why the stage calls
// this straight after showing an advert.
void HouseAdView::layout() {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    if (banner_->activeSelf()) {
        // The banner is a tenth of the screen's height within limits: 720 gives 72, 400 gives 48
        // and 1080 gives 90. Everything on it is measured in this height, so its parts keep their
        // proportions.
        const float b = std::clamp(h * 0.1f, 48.0f, 90.0f);
        placeBox(bannerBack_, {0, 0}, {w, b});
        placeBox(bannerBall_, {b * 0.14f, b * 0.12f}, {b * 0.76f, b * 0.76f});
        placeBox(bannerBadge_, {b * 1.05f, b * 0.58f}, {b * 0.5f, b * 0.3f});
        // The centre of the badge box above: 1.05 + 0.5 / 2 = 1.3 across and 0.58 + 0.3 / 2 = 0.73
        // up. The two lines have to change together.
        placeText(bannerBadgeText_, {b * 1.3f, b * 0.73f}, b * 0.24f);
        // At 13 seconds the division gives 2, the third line; at 18 it gives 3, which wraps round
        // to the first.
        const auto line =
            static_cast<std::size_t>(eng::Time::unscaledTime() / kBannerLineSeconds) % kBannerLines.size();
        bannerText_->text = kBannerLines[line];
        // Centred a little left of the middle, by 0.65 of the banner's height, to leave room for
        // the play button on the right.
        placeText(bannerText_, {(w - b * 1.3f) / 2, b * 0.5f}, b * 0.36f);
        placeBox(bannerPlay_, {w - b * 2.4f, b * 0.18f}, {b * 2.1f, b * 0.64f});
        placeText(bannerPlayText_, {w - b * 1.35f, b * 0.5f}, b * 0.34f);
    }
    const float close = h * 0.08f;
    // Both full-screen adverts share this top right corner. On a screen 720 high the button is
    // 57.6 across and 21.6 from the edges.
    const Vec2 closeMin{w - close - h * 0.03f, h - close - h * 0.03f};
    auto placeButton = [&](const Box& box, Vec2 min, Vec2 size, float textSize) {
        placeBox(box.image, min, size);
        placeText(box.label, {min.x + size.x / 2, min.y + size.y / 2}, textSize);
    };
    if (interstitial_->activeSelf()) {
        placeBox(shade_, {0, 0}, {w, h});
        // The largest 16:9 picture within 72% of the width and 60% of the height. At 1280 by 720
        // the height decides: 768 by 432 instead of 921.6 wide.
        const float pw = std::min(w * 0.72f, h * 0.6f * 16 / 9), ph = pw * 9 / 16;
        const Vec2 pmin{(w - pw) / 2, h * 0.56f - ph / 2};
        placeBox(poster_, pmin, {pw, ph});
        // Four pixels larger on each side and one order below the poster, so only a thin gold
        // border shows.
        placeBox(posterFrame_, {pmin.x - 4, pmin.y - 4}, {pw + 8, ph + 8});
        placeText(headline_, {w / 2, pmin.y + ph + h * 0.065f}, h * 0.06f);
        placeText(tagline_, {w / 2, pmin.y - h * 0.05f}, h * 0.034f);
        placeText(interBadge_, {h * 0.07f, h * 0.95f}, h * 0.04f);
        placeButton(interLearnMore_, {w / 2 - h * 0.17f, pmin.y - h * 0.18f}, {h * 0.34f, h * 0.085f},
                    h * 0.04f);
        placeButton(interClose_, closeMin, {close, close}, close * 0.5f);
    }
    if (video_->activeSelf()) {
        placeBox(videoBack_, {0, 0}, {w, h});
        // Fitted like the poster but larger: 1280 by 720 gives a pitch of 896 by 504.
        const float cw = std::min(w * 0.84f, h * 0.7f * 16 / 9), ch = cw * 9 / 16;
        const Vec2 cmin{(w - cw) / 2, h * 0.53f - ch / 2};
        placeBox(clipPitch_, cmin, {cw, ch});
        // Turns a place on the pitch, given as fractions from its lower left corner, into the
        // corner of a square centred there. Thus {0.5, 0.5} is the middle of the pitch at any
        // window size.
        auto at = [&](Vec2 n, float size) {
            return Vec2{cmin.x + n.x * cw - size / 2, cmin.y + n.y * ch - size / 2};
        };
        // u is the played share of the clip and times the moves, so they stretch with its length;
        // t is in seconds and keeps the keeper's sway at one speed whatever the length.
        const float u = static_cast<float>(clipAt_ / clipLength_);
        const float t = static_cast<float>(clipAt_);
        // the red unit runs onto the ball, the ball flies past the blue keeper into the net
        const Vec2 red = u < 0.3f ? lerp({0.22f, 0.36f}, {0.46f, 0.48f}, smooth(u / 0.3f))
                                  : lerp({0.46f, 0.48f}, {0.55f, 0.5f}, smooth((u - 0.3f) / 0.7f));
        // The ball waits on the centre spot until the red unit arrives at 0.3, then takes 0.4 of
        // the clip to reach the goal, at 0.7.
        const Vec2 ball =
            u < 0.3f ? Vec2{0.5f, 0.5f} : lerp({0.5f, 0.5f}, {0.955f, 0.56f}, smooth((u - 0.3f) / 0.4f));
        // The dive begins exactly where the sway stands at 0.7 of the clip, since t is then 0.7
        // times the length; another starting point would make the keeper jump. It ends low while
        // the ball passes higher up.
        const Vec2 blue =
            u < 0.7f ? Vec2{0.88f, 0.5f + 0.1f * std::sin(t * 3)}
                     : lerp({0.88f, 0.5f + 0.1f * std::sin(0.7f * static_cast<float>(clipLength_) * 3)},
                            {0.86f, 0.36f}, smooth((u - 0.7f) / 0.1f));
        const float unit = ch * 0.12f, ballSize = ch * 0.07f;
        placeBox(clipRed_, at(red, unit), {unit, unit});
        placeBox(clipBlue_, at(blue, unit), {unit, unit});
        placeBox(clipBall_, at(ball, ballSize), {ballSize, ballSize});
        placeText(caption_, {w / 2, cmin.y + ch * 0.86f}, ch * 0.08f);
        placeText(countdown_, {cmin.x + h * 0.12f, h - h * 0.06f}, h * 0.04f);
        placeBox(progressBack_, {cmin.x, cmin.y - h * 0.03f}, {cw, h * 0.012f});
        // Shares its corner and height with the bar behind it; the clamp keeps the filled part
        // within that bar.
        placeBox(progress_, {cmin.x, cmin.y - h * 0.03f}, {cw * std::clamp(u, 0.0f, 1.0f), h * 0.012f});
        placeButton(videoLearnMore_, {cmin.x + cw - h * 0.34f, cmin.y - h * 0.14f}, {h * 0.34f, h * 0.075f},
                    h * 0.036f);
        placeButton(videoClose_, closeMin, {close, close}, close * 0.5f);
    }
}

bool HouseAdView::shows(const eng::UIImage* image) {
    // The image's own switch is not enough: hiding a group leaves its children's switches alone,
    // so the whole chain of parents has to be active. A null image, as before build(), counts as
    // hidden.
    return image && image->enabled && image->gameObject().activeInHierarchy();
}

bool HouseAdView::contains(const eng::UIImage* image, Vec2 point) {
    if (!shows(image)) {
        return false;
    }
    // Asks the image for its real place on the screen, so the test follows the last layout. Points
    // on the edges count as inside.
    const eng::ScreenRect box = image->place(image->size);
    return point.x >= box.min.x && point.x <= box.max.x && point.y >= box.min.y && point.y <= box.max.y;
}

HouseAdView::Button HouseAdView::buttonAt(Vec2 point) const {
    // Buttons of the full-screen adverts are tried before the banner, so they win where the two
    // overlap. The close button of a clip still playing is inactive and cannot be hit.
    for (const auto* close : {interClose_.image, videoClose_.image}) {
        if (contains(close, point)) {
            return Button::Close;
        }
    }
    for (const auto* more : {interLearnMore_.image, videoLearnMore_.image}) {
        if (contains(more, point)) {
            return Button::LearnMore;
        }
    }
    return bannerContains(point) ? Button::Banner : Button::None;
}

bool HouseAdView::bannerContains(Vec2 point) const {
    // The back image spans the whole strip, so a tap anywhere on it counts, not only one on the
    // play button.
    return contains(bannerBack_, point);
}
