#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>

class CoinMeter;

namespace eng {
class AudioSource;
class GameObject;
} // namespace eng

// The experience and coins part of the shoot-out's result panel; runs once when the panel appears.
class PenaltySummaryManager : public eng::Behaviour {
  public:
    eng::GameObject* uiXpBar = nullptr;
    eng::GameObject* uiCoinPrize = nullptr;
    eng::GameObject* uiXpDyn = nullptr;
    eng::GameObject* uiXpAwarded = nullptr;
    CoinMeter* coinMeter = nullptr; // the balance the prize flies to
    std::shared_ptr<eng::AudioClip> xpSfx;
    std::shared_ptr<eng::AudioClip> coinSfx;

    void start() override;

  private:
    eng::Routine summary();
    void playSfx(const std::shared_ptr<eng::AudioClip>& clip);

    eng::AudioSource* audio_ = nullptr;
};
