#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "game/shell/TapScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The team upgrade screen: one level of power, time or aim at a time, paid in coins and in tokens
// of that skill. A purchase stores the balances and the level before its animations and reload.
class TeamUpgradeController : public TapScreen {
  public:
    static constexpr int maxLevel = 10;

    std::vector<eng::Material> availableFlags;
    eng::GameObject* teamFlag = nullptr;
    eng::GameObject *powerBar = nullptr, *timeBar = nullptr, *aimBar = nullptr;
    eng::GameObject *powerBarUp = nullptr, *timeBarUp = nullptr, *aimBarUp = nullptr;
    eng::GameObject *powerPrice = nullptr, *timePrice = nullptr, *aimPrice = nullptr;
    eng::GameObject *powerLevelUI = nullptr, *timeLevelUI = nullptr, *aimLevelUI = nullptr;
    eng::GameObject* playerMoneyUI = nullptr;
    // tokens of that skill the player holds
    eng::GameObject *powerPriceTokenUI = nullptr, *timePriceTokenUI = nullptr, *aimPriceTokenUI = nullptr;
    // token cost of the next level of that skill
    eng::GameObject *playerPowerTokenUI = nullptr, *playerTimeTokenUI = nullptr, *playerAimTokenUI = nullptr;
    eng::GameObject *powerUpBtn = nullptr, *timeUpBtn = nullptr, *aimUpBtn = nullptr;
    int playerPowerToken = 0, playerTimeToken = 0, playerAimToken = 0;
    int availableMoney = 0;
    float barScaleDivider = 10;
    int teamId = 0;
    int teamPower = 0, teamTime = 0, teamAim = 0;
    int teamPowerUp = 0, teamTimeUp = 0, teamAimUp = 0;
    static inline bool canTap = true;
    std::shared_ptr<eng::AudioClip> tapSfx, upgradeSfx, notEnoughCoinSfx;
    static inline int pm = 0;
    static inline int nm = 0;

    TeamUpgradeController() : TapScreen(tapstyles::TeamUpgradeController, &canTap) {}
    void awake() override;

  private:
    enum class Skill { Power, Time, Aim };
    struct SkillView {
        int& level;
        int& next;
        int& tokens;
        eng::GameObject* bar;
        eng::GameObject* barUp;
        eng::GameObject* price;
        eng::GameObject* tokenCost;
        eng::GameObject* levelUI;
        eng::GameObject* tokensHeld;
        eng::GameObject* upButton;
        const char* tokenKey;
        std::string boughtKey;
        const char* logName;
        float reloadAfter;
    };

    void screenStart() override;
    SkillView view(Skill skill);
    void show(Skill skill);
    void buy(Skill skill);
    eng::Routine countAndReload();
    eng::Routine animateUiText(eng::GameObject* label, int from, int to);
    eng::Routine swingUiText(eng::GameObject* label);
    eng::Routine reloadAfter(float seconds);
};
