/*
 * Builds an on-screen text and refreshes it with the average frame rate of each interval. create
 * adds the text before the counter because the routine looks it up on the same object, and the
 * routine then runs for as long as the object lives.
 */
#include "game/shell/FpsCounter.h"

#include "engine/core/Log.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

FpsCounter* FpsCounter::create() {
    auto* object = eng::GameObject::create("FpsCounter");
    auto* text = object->addComponent<eng::UIText>();
    // Anchor and pivot share one corner, so the negative offset moves the text inwards from the
    // edges.
    text->anchor = {1, 1};
    text->pivot = {1, 1};
    text->offset = {-12, -8};
    text->fontSize = 20;
    text->colour = {1, 1, 0.4f, 1};
    text->order = 1000;
    return object->addComponent<FpsCounter>();
}

void FpsCounter::start() {
    eng::GameObject::dontDestroyOnLoad(&gameObject());
    startRoutine(count());
}

eng::Routine FpsCounter::count() {
    auto* text = gameObject().getComponent<eng::UIText>();
    if (!text) {
        eng::Log::error("FpsCounter needs a text on its object");
        co_return;
    }
    for (;;) {
        const long long framesBefore = eng::Time::frameCount();
        const double realBefore = eng::Time::unscaledTime();
        co_await eng::waitSeconds(frequency);
        // The wait follows game time but the rate is measured in unscaled time, so slowed play
        // changes how often the text updates, not the figure: 59 frames in 1.01 s show as 58.
        const double elapsed = eng::Time::unscaledTime() - realBefore;
        const double fps =
            elapsed > 0 ? static_cast<double>(eng::Time::frameCount() - framesBefore) / elapsed : 0;
        text->text = "FPS: " + std::to_string(std::lround(fps));
    }
}
