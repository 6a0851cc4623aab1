#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

class CoinMeter;

namespace eng {
class AudioSource;
class GameObject;
} // namespace eng

// The summary of a finished match on the result panel: flags and statistics, the experience bar,
// the coins earned, the league rule banner, and the card packs of league and online wins, which it
// pays into the token balances. Runs once, when the panel first appears.
class GameSummaryManager : public eng::Behaviour {
  public:
    std::vector<eng::Material> availableFlags; // by team id
    eng::GameObject* uiP1Flag = nullptr;
    eng::GameObject* uiP2Flag = nullptr;
    eng::GameObject* uiP1Goals = nullptr;
    eng::GameObject* uiP2Goals = nullptr;
    eng::GameObject* uiP1Shoots = nullptr;
    eng::GameObject* uiP2Shoots = nullptr;
    eng::GameObject* uiP1Pass = nullptr;
    eng::GameObject* uiP2Pass = nullptr;
    eng::GameObject* uiP1ShootsToGate = nullptr;
    eng::GameObject* uiP2ShootsToGate = nullptr;
    eng::GameObject* uiXpPrizeHolder = nullptr;
    eng::GameObject* uiXpBar = nullptr;
    eng::GameObject* uiXpDyn = nullptr;
    eng::GameObject* uiXpAwarded = nullptr;
    eng::GameObject* uiCoinPrize = nullptr;
    eng::GameObject* uiRuleHolder = nullptr;
    eng::GameObject* uiRuleBeatText = nullptr;
    std::vector<eng::Material> availableCards; // by pack type
    eng::GameObject* uiCardRewardHolder = nullptr;
    eng::GameObject* uiCardTypeIcon = nullptr;
    eng::GameObject* uiCardAmount = nullptr;
    eng::GameObject* PowerPriceTokenUI = nullptr;
    eng::GameObject* TimePriceTokenUI = nullptr;
    eng::GameObject* AimPriceTokenUI = nullptr;
    std::shared_ptr<eng::AudioClip> xpSfx;
    std::shared_ptr<eng::AudioClip> coinSfx;
    std::shared_ptr<eng::AudioClip> cardRewardSfx;
    CoinMeter* coinMeter = nullptr; // the balance the prize flies to
    eng::GameObject* gameController = nullptr;
    eng::GameObject* adManager = nullptr;

    void awake() override;
    void start() override;

  private:
    eng::Routine summary();
    void showStatistics();
    void showOnlineStatistics();
    struct Reward {
        int type = 0, packs = 0;
        int power = 0, time = 0, aim = 0; // tokens of all the packs together
    };
    // Draws `packs` packs of `type` (one draw, counted `packs` times) and pays their tokens.
    static Reward payReward(int type, int packs);
    // The reward box grows in with the packs and their tokens.
    eng::Routine showReward(Reward reward);
    void showFlag(eng::GameObject* slot, int teamId);
    void playSfx(const std::shared_ptr<eng::AudioClip>& clip);

    eng::AudioSource* audio_ = nullptr;
};
