/*
 * Fades a plane by rewriting its material colour once a frame in a routine, started by the
 * component itself or through cover. Without a renderer the routine logs an error and ends at
 * once.
 */
#include "game/shell/Fader.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

eng::Renderer* rendererOf(eng::GameObject& object) {
    auto* renderer = object.getComponent<eng::Renderer>();
    if (!renderer) {
        eng::Log::error("Fader on \"" + object.name() + "\" has no renderer to fade");
    }
    return renderer;
}

} // namespace

void Fader::start() {
    if (auto* renderer = rendererOf(gameObject())) {
        renderer->material.colour = startingColor;
    }
    startRoutine(fadeToImage());
}

eng::Routine Fader::fadeToImage() {
    auto* renderer = rendererOf(gameObject());
    if (!renderer) {
        co_return;
    }
    float t = 0;
    do {
        t += eng::Time::deltaTime() * fadeRate;
        eng::Vec4 colour = targetColor;
        // Only the alpha is eased; red, green and blue have the target's values from the first
        // step. At 0.02 s a frame, t grows by 0.025, so the fade takes about 40 frames.
        colour.w = eng::smoothstep(startingColor.w, targetColor.w, t);
        renderer->material.colour = colour;
        co_await eng::nextFrame();
    } while (t < 1);
}

void Fader::cover(eng::GameObject* plane) {
    if (!plane) {
        return;
    }
    plane->setActive(true);
    // A plane without a Fader is still shown, just not faded.
    if (auto* fader = plane->getComponentInChildren<Fader>()) {
        fader->startRoutine(fader->fadeToImage());
    }
}
