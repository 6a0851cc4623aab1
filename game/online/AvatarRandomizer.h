#pragma once

#include "engine/scene/Behaviour.h"

#include <memory>

namespace eng {
class AudioClip;
class AudioSource;
class Renderer;
} // namespace eng

// The spinning avatar of the matchmaking screen: a strip of faces scrolls, with its sound, until a
// match is found; then it stops on one face.
class AvatarRandomizer : public eng::Behaviour {
  public:
    static inline AvatarRandomizer* instance = nullptr;
    static inline bool matchIsFound = false;

    std::shared_ptr<eng::AudioClip> matchingSfx;
    eng::Renderer* r = nullptr;
    float offset = 0;
    float randomOffset = 0;

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    eng::AudioSource* source_ = nullptr;
};
