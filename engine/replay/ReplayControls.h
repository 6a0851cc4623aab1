#pragma once

#include "engine/input/Input.h"
#include "engine/render/SdlRenderer.h"

#include <array>
#include <span>
#include <vector>

namespace eng {

// The controls of a replay in the window: pause and resume (P or Space), the speed (1 to 4 for
// ½×, 1×, 2×, 4×), one frame at a time while paused (Right), and the same as a row of buttons
// along the bottom of the window.
class ReplayControls {
  public:
    static constexpr std::array<float, 4> kSpeeds{0.5f, 1, 2, 4};

    // Keys and presses on the buttons; `output` is the drawn picture's size in pixels and `window`
    // the window's, which the pointer's positions are in.
    void handle(std::span<const InputEvent> events, Vec2 output, Vec2 window);
    // Real time passed since the last call: the playback clock moves on by it times the speed.
    void advance(double realSeconds);
    // Whether the next recorded frame, of that length, is due now (taking it from the clock).
    bool takeFrame(float frameSeconds);
    // The playback fell behind (too many frames due at once): what was due is dropped.
    void catchUp() { due_ = 0; }

    bool paused() const { return paused_; }
    float speed() const { return kSpeeds[speedIndex_]; }
    void togglePause();
    void setSpeed(std::size_t index);
    void step();

    std::vector<SdlRenderer::OverlayBox> overlay(Vec2 output, long long played, long long total) const;

  private:
    enum class Button { Pause, Half, Normal, Double, Quadruple, Step, Count };
    struct Placed {
        Button button;
        Vec2 min, max;
    };
    static std::vector<Placed> layout(Vec2 output);
    void press(Button button);

    bool paused_ = false;
    std::size_t speedIndex_ = 1;
    double due_ = 0;      // recorded seconds that may be played
    int stepsWanted_ = 0; // frames asked for one at a time while paused
};

} // namespace eng
