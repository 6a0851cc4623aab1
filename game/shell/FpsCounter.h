#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

// The developers' frame-rate display ("FPS: 30"), shown with --fps. Lives across scene changes.
class FpsCounter : public eng::Behaviour {
  public:
    float frequency = 1; // seconds of game time between updates

    // Its own object, in the corner of the screen over everything.
    static FpsCounter* create();

    void start() override;

  private:
    eng::Routine count();
};
