#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/shell/TapStyle.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace eng {
class AudioClip;
class AudioSource;
class GameObject;
class TextMesh;
} // namespace eng

// What a screen does when one of its buttons is tapped: animate it (unless the screen or the
// button does not), play its sound, wait, act.
struct TapButton {
    std::shared_ptr<eng::AudioClip> sound{}; // none: silent
    float delay = 0;                         // seconds between the tap and the action
    std::function<void()> action{};
    bool animate = true; // false for the few buttons that act at once
};

// The tap pattern every screen shares: each frame while the gate is open, a release (or a press,
// per style) is turned into a ray from the main camera; the object hit is matched by name or tag
// against the screen's buttons. Controllers derive from it, register their buttons in awake() and
// put their own per-frame and first-frame work in screenUpdate() and screenStart().
class TapScreen : public eng::Behaviour {
  public:
    float buttonAnimationSpeed; // shrink speed; the grow-back uses the style's own
    float coinCountRate = 0.5f; // animateCoin's rate
    eng::TextMesh* coinText = nullptr;

    const TapStyle& style() const { return style_; }
    bool canTap() const { return *gate_; }
    void setCanTap(bool open) { *gate_ = open; }

    void start() final;
    void update() final;

    // One run of the tap check: reads this frame's release (or press) and dispatches it.
    eng::Routine tapManager();
    // The press animation; closes the gate in its first step, which runs when it is started.
    eng::Routine animateButton(eng::GameObject* button);
    // Opens the gate after the style's delay.
    eng::Routine reactiveTap();
    // Counts coinText from one whole number to another at coinCountRate.
    eng::Routine animateCoin(int from, int to);
    // Makes `clip` the source's clip and starts it unless the source is already playing.
    void playSfx(const std::shared_ptr<eng::AudioClip>& clip);

    // Closes the gate as a tap does and starts its reopening rule.
    void closeGate();

  protected:
    // `classWideGate`: the controller class's static gate, shared by every instance and kept
    // across visits; none gives this controller a gate of its own.
    explicit TapScreen(const TapStyle& style, bool* classWideGate = nullptr);

    void onButton(const std::string& key, TapButton button);
    virtual void screenStart() {}
    virtual void screenUpdate() {}
    // Whether this frame's taps are read at all, beside the gate (a moving strip reads none).
    virtual bool tapsReadable() const { return true; }
    // The object the tap being dispatched hit, for screens whose buttons share a tag; valid in an
    // action without delay.
    eng::GameObject* tappedObject() const { return tapped_; }

  private:
    struct Hit {
        eng::GameObject* object;
        const TapButton* button;
    };
    // The registered button the camera ray through the point hits first, if any.
    std::optional<Hit> buttonAt(eng::Vec2 screenPoint) const;
    // The animation (or the gate) and the sound of a tap, before its wait and action.
    void dispatch(eng::GameObject& hit, const TapButton& button);
    eng::Routine openAfterStart(float seconds);
    eng::Routine act(TapButton button);
    eng::AudioSource* source();

    TapStyle style_;
    bool ownGate_ = true;
    bool* gate_;
    std::map<std::string, TapButton> buttons_;
    eng::GameObject* tapped_ = nullptr;
    eng::AudioSource* source_ = nullptr;
};

// Where this frame's tap is, per the trigger: the first touch lifted this frame (or, without
// one, mouse button 0 released), or mouse button 0 pressed. None when there is no tap.
std::optional<eng::Vec2> tapPoint(TapTrigger trigger);
