/*
 * Runs a looping hint from two routines and a flag. appear keeps the group out of view for a
 * second, sets the end points and raises animateFlag; update then starts stroke, which lowers the
 * flag and raises it again when finished. Any key press records the tutorial as passed and
 * deactivates the group.
 */
#include "game/pitch/FingerTutorial.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"

namespace {

// Differs from kShown only in z, so the group can be out of view without being deactivated.
constexpr eng::Vec3 kHidden{-3.5f, -4.5f, -100};
constexpr eng::Vec3 kShown{-3.5f, -4.5f, -4};
constexpr eng::Vec3 kLineStart{0.01f, 1, 1};

void setRenderers(eng::GameObject& object, bool visible) {
    for (auto* renderer : object.getComponents<eng::Renderer>()) {
        renderer->enabled = visible;
    }
    for (auto* child : object.transform().children()) {
        setRenderers(child->gameObject(), visible);
    }
}

} // namespace

// A finger without a parent is its own group.
eng::Transform& FingerTutorial::group() {
    eng::Transform* parent = transform().parent();
    return parent ? *parent : transform();
}

void FingerTutorial::start() {
    startRoutine(appear());
}

eng::Routine FingerTutorial::appear() {
    group().setPosition(kHidden);
    co_await eng::waitSeconds(1);
    group().setPosition(kShown);
    fingerStartPos = transform().localPosition();
    // The stroke runs 7 units towards negative x, in the parent's space.
    fingerEndPos = fingerStartPos + eng::Vec3{-7, 0, 0};
    if (dotline) {
        dotline->transform().setLocalScale(kLineStart);
    }
    animateFlag = true;
}

void FingerTutorial::update() {
    if (animateFlag) {
        startRoutine(stroke());
    }
    if (eng::Input::anyKeyDown()) {
        eng::PlayerPrefs::setInt(prefkeys::TutorialIsPassed, 1);
        group().gameObject().setActive(false);
    }
}

void FingerTutorial::showStroke(bool visible) {
    setRenderers(gameObject(), visible);
    if (dotline) {
        setRenderers(*dotline, visible);
    }
}

eng::Routine FingerTutorial::stroke() {
    // Lowered before the first wait; otherwise update would start another stroke on the next
    // frame.
    animateFlag = false;
    showStroke(true);
    if (dotline) {
        dotline->transform().setLocalScale(kLineStart);
    }
    float t = 0;
    while (t <= 1) {
        // Half the frame time is added per pass, so the drag takes about 2 seconds.
        t += eng::Time::deltaTime() * 0.5f;
        eng::Vec3 at = transform().localPosition();
        transform().setLocalPosition({eng::smoothstep(fingerStartPos.x, fingerEndPos.x, t),
                                      eng::smoothstep(fingerStartPos.y, fingerEndPos.y, t), at.z});
        if (dotline) {
            eng::Vec3 scale = dotline->transform().localScale();
            dotline->transform().setLocalScale({eng::smoothstep(0.01f, 1, t), scale.y, scale.z});
        }
        co_await eng::nextFrame();
    }
    if (transform().localPosition().x <= fingerEndPos.x) {
        float r = 0;
        while (r <= 1) {
            // The way back takes about half a second and stays hidden, so only the drag itself is
            // seen.
            r += 2 * eng::Time::deltaTime();
            showStroke(false);
            eng::Vec3 at = transform().localPosition();
            transform().setLocalPosition({eng::smoothstep(fingerEndPos.x, fingerStartPos.x, r),
                                          eng::smoothstep(fingerEndPos.y, fingerStartPos.y, r), at.z});
            co_await eng::nextFrame();
        }
    }
    animateFlag = true;
}
