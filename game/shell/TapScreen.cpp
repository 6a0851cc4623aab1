/*
 * Turns taps into button actions, behind a gate that can keep further taps out while one is
 * handled. update() starts tapManager(), which finds the tap point and the registered button under
 * it; dispatch() then starts the animation or closes the gate and plays the sound, and act() waits
 * and calls the action. The style decides whether the gate reopens at the end of animateButton(),
 * after the delay in reactiveTap(), or only by other code. A button must be registered through
 * onButton() before a tap can find it.
 */
#include "game/shell/TapScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

// A button can be destroyed while its press animation runs (a shop row rebuilt, say).
bool stillThere(eng::GameObject* object, unsigned long long id) {
    return eng::World::isLive(object, id) && !object->isDestroyed();
}

void setPlanarScale(eng::Transform& transform, float x, float y) {
    eng::Vec3 scale = transform.localScale();
    transform.setLocalScale({x, y, scale.z});
}

} // namespace

std::optional<eng::Vec2> tapPoint(TapTrigger trigger) {
    if (trigger == TapTrigger::Press) {
        if (eng::Input::getMouseButtonDown(0)) {
            eng::Vec3 mouse = eng::Input::mousePosition();
            return eng::Vec2{mouse.x, mouse.y};
        }
        return std::nullopt;
    }
    // Finger 0 is the mouse: while it is down it is the first touch, and its release is the mouse's.
    if (eng::Input::touchCount() > 0) {
        eng::Touch first = eng::Input::getTouch(0);
        // Another finger in first place decides the frame alone: unless it has just lifted there
        // is no tap, even if the mouse button was released.
        if (first.fingerId != 0) {
            if (first.phase == eng::TouchPhase::Ended) {
                return first.position;
            }
            return std::nullopt;
        }
    }
    if (eng::Input::getMouseButtonUp(0)) {
        eng::Vec3 mouse = eng::Input::mousePosition();
        return eng::Vec2{mouse.x, mouse.y};
    }
    return std::nullopt;
}

// All gate access goes through gate_, so the rest of the class works the same with a shared gate
// or its own. With Keep, an own gate starts open.
TapScreen::TapScreen(const TapStyle& style, bool* classWideGate)
    : buttonAnimationSpeed(style.shrinkSpeed), style_(style),
      gate_(classWideGate ? classWideGate : &ownGate_) {
    switch (style_.atCreation) {
    case GateAtCreation::Keep: break;
    case GateAtCreation::Open: setCanTap(true); break;
    case GateAtCreation::Closed: setCanTap(false); break;
    }
}

void TapScreen::onButton(const std::string& key, TapButton button) {
    buttons_[key] = std::move(button);
}

void TapScreen::start() {
    // Zero opens the gate now, before screenStart(), so a screen can still close it there; a
    // negative value leaves it as it was created.
    if (style_.openAfterStart == 0) {
        setCanTap(true);
        if (style_.openLog) {
            eng::Log::info(style_.openLog);
        }
    } else if (style_.openAfterStart > 0) {
        startRoutine(openAfterStart(style_.openAfterStart));
    }
    screenStart();
}

eng::Routine TapScreen::openAfterStart(float seconds) {
    co_await eng::waitSeconds(seconds);
    setCanTap(true);
    if (style_.openLog) {
        eng::Log::info(style_.openLog);
    }
}

void TapScreen::update() {
    // OwnCollider screens get no ray here, and a style that never closes its gate is read even
    // when the gate is shut.
    if (style_.dispatch != TapDispatch::OwnCollider && (canTap() || style_.close == GateClose::Never) &&
        tapsReadable()) {
        startRoutine(tapManager());
    }
    screenUpdate();
}

std::optional<TapScreen::Hit> TapScreen::buttonAt(eng::Vec2 screenPoint) const {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    auto hit = eng::Physics::raycast(*camera, screenPoint);
    if (!hit) {
        return std::nullopt;
    }
    const std::string& key =
        style_.dispatch == TapDispatch::Tag ? hit->gameObject->tag() : hit->gameObject->name();
    // Only the object the ray returned is looked up, so an unregistered collider in front of a
    // button blocks the tap.
    auto found = buttons_.find(key);
    if (found == buttons_.end()) {
        return std::nullopt;
    }
    return Hit{hit->gameObject, &found->second};
}

eng::Routine TapScreen::tapManager() {
    auto point = tapPoint(style_.trigger);
    if (!point) {
        co_return;
    }
    auto hit = buttonAt(*point);
    if (!hit) {
        co_return;
    }
    // A copy: the action may register or drop buttons, or leave the scene.
    TapButton button = *hit->button;
    tapped_ = hit->object;
    dispatch(*hit->object, button);
    co_await act(std::move(button));
}

void TapScreen::dispatch(eng::GameObject& hit, const TapButton& button) {
    // Exactly one path closes the gate: animateButton() does it itself, so only an unanimated tap
    // needs it done here.
    if (style_.animate && button.animate) {
        startRoutine(animateButton(&hit));
    } else if (style_.close == GateClose::OnTap) {
        closeGate();
    }
    playSfx(button.sound);
}

// The button is taken by value so that its action outlives the wait.
eng::Routine TapScreen::act(TapButton button) {
    if (button.delay > 0) {
        co_await eng::waitSeconds(button.delay);
    }
    if (button.action) {
        button.action();
    }
}

void TapScreen::closeGate() {
    if (style_.close == GateClose::Never) {
        return;
    }
    setCanTap(false);
    // Only the delay rule is started here; AnimationEnd is left to animateButton(), which knows
    // when the grow-back is done.
    if (style_.reopen == GateReopen::AfterDelay) {
        startRoutine(reactiveTap());
    }
}

eng::Routine TapScreen::reactiveTap() {
    co_await eng::waitSeconds(style_.reopenDelay);
    setCanTap(true);
}

namespace {

// One half of the press animation: x and y scale from `from` to `to`, a step a frame while the
// progress is at most 1. Leaves `alive` false and stops when the button went meanwhile.
eng::Routine scaleHalf(eng::GameObject* button, unsigned long long id, eng::Vec3 from, eng::Vec3 to,
                       float speed, float& progress, bool& alive) {
    progress = 0;
    do {
        // At speed 9 and 60 frames a second each step adds 0.15, so the seventh step reaches 1.05
        // and ends the loop.
        progress += eng::Time::deltaTime() * speed;
        setPlanarScale(button->transform(), eng::smoothstep(from.x, to.x, progress),
                       eng::smoothstep(from.y, to.y, progress));
        co_await eng::nextFrame();
        // Checked right after the wait, before the next step touches the transform again.
        alive = stillThere(button, id);
    } while (alive && progress <= 1);
}

} // namespace

eng::Routine TapScreen::animateButton(eng::GameObject* button) {
    if (style_.close == GateClose::OnTap) {
        closeGate();
    }
    // Taken before the first wait, since the pointer must not be read later to find out whether
    // the button still exists.
    const unsigned long long id = button->id();
    const eng::Vec3 normal = button->transform().localScale();
    // With a factor of 0.85, a button of scale 2 shrinks to 1.7; z is scaled here too but
    // setPlanarScale() keeps the object's own.
    const eng::Vec3 pressed = normal * style_.pressedFactor;
    float t = 0, r = 0;
    bool alive = true;
    co_await scaleHalf(button, id, normal, pressed, buttonAnimationSpeed, t, alive);
    if (!alive) {
        co_return;
    }
    if (button->transform().localScale().x >= pressed.x) {
        co_await scaleHalf(button, id, pressed, normal, style_.growSpeed, r, alive);
        if (!alive) {
            co_return;
        }
    }
    // A finished grow-back leaves r above 1; if it was skipped, r is still 0 and the gate is not
    // opened here.
    if (style_.reopen == GateReopen::AnimationEnd && style_.close == GateClose::OnTap && r >= 1) {
        setCanTap(true);
    }
}

eng::Routine TapScreen::animateCoin(int from, int to) {
    float t = 0;
    do {
        // At the default rate of 0.5 the count takes about two seconds, whatever the distance
        // between the numbers.
        t += eng::Time::deltaTime() * coinCountRate;
        if (coinText) {
            coinText->text = std::to_string(
                static_cast<int>(eng::smoothstep(static_cast<float>(from), static_cast<float>(to), t)));
        }
        co_await eng::nextFrame();
    } while (t < 1);
}

eng::AudioSource* TapScreen::source() {
    // Only a source that was found is remembered; while there is none, each call looks again.
    if (!source_) {
        source_ = gameObject().getComponent<eng::AudioSource>();
    }
    return source_;
}

void TapScreen::playSfx(const std::shared_ptr<eng::AudioClip>& clip) {
    if (!clip) {
        return;
    }
    if (auto* audio = source()) {
        audio->playUnlessPlaying(clip);
    } else {
        eng::Log::warning("Tap sound on \"" + gameObject().name() + "\" needs an audio source on its object");
    }
}
