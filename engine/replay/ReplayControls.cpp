/*
 * Decides when a replay's next frame may run, and draws and reads the buttons that steer it. Real
 * time goes in through advance, which turns it into recorded seconds at the chosen speed, and
 * takeFrame spends those seconds one frame at a time. While paused, that clock stands still and
 * frames come from counted step requests instead. Keys and pointer presses end in the same three
 * actions, and layout supplies the boxes for both drawing and hit testing, so what is seen is what
 * can be pressed.
 */
#include "engine/replay/ReplayControls.h"

#include "engine/core/Text.h"

#include <algorithm>

namespace eng {
namespace {

constexpr Vec4 kButton{0.12f, 0.12f, 0.12f, 0.95f};
constexpr Vec4 kChosen{0.2f, 0.45f, 0.8f, 0.95f};
constexpr Vec4 kPanel{0, 0, 0, 0.7f};

} // namespace

// Clearing both counters keeps the two modes apart: time left over from before the pause is not
// played on resuming, and unused steps do not carry over.
void ReplayControls::togglePause() {
    paused_ = !paused_;
    due_ = 0;
    stepsWanted_ = 0;
}

// An index past the end picks the last speed, so 7 gives 4x.
void ReplayControls::setSpeed(std::size_t index) {
    speedIndex_ = std::min(index, kSpeeds.size() - 1);
}

void ReplayControls::step() {
    if (paused_) {
        ++stepsWanted_;
    }
}

void ReplayControls::press(Button button) {
    switch (button) {
    case Button::Pause: togglePause(); break;
    case Button::Step: step(); break;
    case Button::Count: break;
    // Relies on the speed buttons standing in kSpeeds' order from Half on: Double is 3 and Half is
    // 1, so the index is 2, which is 2x.
    default: setSpeed(static_cast<std::size_t>(button) - static_cast<std::size_t>(Button::Half)); break;
    }
}

void ReplayControls::handle(std::span<const InputEvent> events, Vec2 output, Vec2 window) {
    for (const auto& event : events) {
        if (event.type == InputEvent::Type::KeyDown) {
            switch (event.key) {
            case Key::P:
            case Key::Space: togglePause(); break;
            case Key::Digit1:
            case Key::Digit2:
            case Key::Digit3:
            case Key::Digit4:
                setSpeed(static_cast<std::size_t>(event.key) - static_cast<std::size_t>(Key::Digit1));
                break;
            case Key::Right: step(); break;
            // A window without width or height is left out, as the mapping divides by both. In an
            // 800 x 600 window showing a 1600 x 1200 picture, a press at (100, 29) maps to (200,
            // 1140), which lies in the Half button's box.
            default: break;
            }
        } else if (event.type == InputEvent::Type::PointerDown && window.x > 0 && window.y > 0) {
            // the pointer counts from the bottom-left of the window; the boxes from the top-left of the
            // picture
            const Vec2 at{event.position.x * output.x / window.x,
                          (window.y - 1 - event.position.y) * output.y / window.y};
            for (const auto& placed : layout(output)) {
                if (at.x >= placed.min.x && at.x <= placed.max.x && at.y >= placed.min.y &&
                    at.y <= placed.max.y) {
                    press(placed.button);
                }
            }
        }
    }
}

void ReplayControls::advance(double realSeconds) {
    if (!paused_) {
        due_ += realSeconds * speed();
    }
}

// Each true answer pays for one frame. At 2x, 0.25 real seconds add 0.5, enough for two frames of
// 0.25.
bool ReplayControls::takeFrame(float frameSeconds) {
    if (paused_) {
        if (stepsWanted_ > 0) {
            --stepsWanted_;
            return true;
        }
        return false;
    }
    // The small allowance keeps rounding in the running sum from holding back a frame that is just
    // due.
    if (due_ + 1e-9 < frameSeconds) {
        return false;
    }
    due_ -= frameSeconds;
    return true;
}

// For a picture 1200 high, the buttons are 60 high and 132 wide with gaps of 12, and their top is
// at 1128. Below a height of 480, they stay 24 high.
std::vector<ReplayControls::Placed> ReplayControls::layout(Vec2 output) {
    const float height = std::max(24.0f, output.y * 0.05f);
    const float width = height * 2.2f;
    const float gap = height * 0.2f;
    const float top = output.y - height - gap;
    std::vector<Placed> placed;
    float x = gap;
    for (int i = 0; i < static_cast<int>(Button::Count); ++i) {
        placed.push_back({static_cast<Button>(i), {x, top}, {x + width, top + height}});
        x += width + gap;
    }
    return placed;
}

std::vector<SdlRenderer::OverlayBox> ReplayControls::overlay(Vec2 output, long long played,
                                                             long long total) const {
    const auto placed = layout(output);
    std::vector<SdlRenderer::OverlayBox> boxes;
    const float gap = placed.front().min.x;
    const float labelWidth = (placed.back().max.x - placed.front().min.x) * 0.6f;
    static constexpr std::array<const char*, 5> kSpeedLabels{"", "1/2x", "1x", "2x", "4x"};
    for (const auto& p : placed) {
        const auto index = static_cast<std::size_t>(p.button);
        // Step has index 5, one past the labels, so it must be handled before the table is read.
        std::string text = p.button == Button::Pause  ? (paused_ ? "Play" : "Pause")
                           : p.button == Button::Step ? "Step"
                                                      : kSpeedLabels[index];
        const bool chosen = p.button != Button::Pause && p.button != Button::Step && index - 1 == speedIndex_;
        boxes.push_back({p.min, p.max, chosen ? kChosen : kButton, std::move(text)});
    }
    const Vec2 labelMin{placed.back().max.x + gap, placed.back().min.y};
    boxes.push_back({labelMin, labelMin + Vec2{labelWidth, placed.back().max.y - placed.back().min.y}, kPanel,
                     cat("Replay ", played, " / ", total)});
    return boxes;
}

} // namespace eng
