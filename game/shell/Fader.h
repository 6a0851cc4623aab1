#pragma once

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

// A full-screen plane that fades in to white-opaque while the next scene loads. It fades on its
// first frame; a screen that shows the plane may also start fadeToImage itself.
class Fader : public eng::Behaviour {
  public:
    static constexpr float fadeRate = 1.25f; // 0.8 s from clear to opaque
    eng::Vec4 startingColor{1, 1, 1, 0};
    eng::Vec4 targetColor{1, 1, 1, 1};

    void start() override;
    eng::Routine fadeToImage();

    // Shows a screen's loading cover and starts the fade of the Fader on it or under it.
    static void cover(eng::GameObject* plane);
};
