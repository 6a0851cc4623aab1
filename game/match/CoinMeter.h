#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
}

// The player's coin balance beside an after-match summary. When a prize is paid, coins fly from the
// prize to the meter (each a FlyToMeter) and the balance counts up from what it was before the prize
// to the stored balance.
class CoinMeter : public eng::Behaviour {
  public:
    eng::GameObject* balanceText = nullptr;

    void start() override;
    // The stored balance already holds `coins`; `from` is where they are shown as won.
    void receive(eng::GameObject* from, int coins);

    static constexpr float coinInterval = 0.12f; // seconds between two flying coins
    static constexpr int maxFlyingCoins = 16;

  private:
    eng::Routine launchCoins(eng::GameObject* from, int count);
    eng::Routine countUp(int before, int after);
    void show(int balance);
};
