/*
 * Fades a material's alpha out and back in, one coroutine per blink, with canAnimate telling
 * update() when to start the next.
 */
#include "game/shell/AlphaAnimator.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void AlphaAnimator::update() {
    if (canAnimate) {
        startRoutine(blink());
    }
}

eng::Routine AlphaAnimator::blink() {
    canAnimate = false;
    auto* renderer = gameObject().getComponent<eng::Renderer>();
    if (!renderer) {
        co_return; // nothing to blink: it stays stopped
    }
    // A step past t = 2 writes no alpha, so each blink first restores full white.
    renderer->material.colour = {1, 1, 1, 1};
    float t = 0;
    do {
        t += eng::Time::deltaTime() * rate;
        if (t <= 1) {
            renderer->material.colour.w = eng::smoothstep(1, 0, t);
        } else if (t <= 2) {
            renderer->material.colour.w = eng::smoothstep(0, 1, t - 1);
        }
        co_await eng::nextFrame();
    } while (t < 2);
    canAnimate = true;
}
