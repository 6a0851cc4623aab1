#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace eng {
class Collider;
class GameObject;
} // namespace eng

// One league's card on the league strip: fills itself from its league and grows as it nears the
// centre of the screen, where alone it can be tapped.
class LeagueItemProperties : public eng::Behaviour {
  public:
    int leagueID = 0;
    int leaguePrize = 0;
    int leagueEntryfee = 0;
    std::string leagueRuleText;
    int cardRewardAmount = 0;
    int cardRewardType = 0;
    eng::GameObject* leagueBgGo = nullptr;
    eng::GameObject* leagueLogoGo = nullptr;
    eng::GameObject* prizeUI = nullptr;
    eng::GameObject* entryFeeUI = nullptr;
    eng::GameObject* ruleTextUI = nullptr;
    eng::GameObject* CardRewardHolder = nullptr;
    eng::GameObject* CardRewardUiDyn = nullptr;
    eng::GameObject* CardRewardUiIcon = nullptr;
    std::vector<eng::Material> availableCards;
    std::vector<eng::Material> leagueBgMat;
    std::vector<eng::Material> leagueLogoMat;
    float distanceToCenter = 0;
    eng::Vec3 startingScale{6.5f, 3.3f, 0.001f};
    eng::Vec3 targetScale{9, 4.5f, 0.001f};

    void start() override;
    void update() override;

    // The card's scale at a distance from the centre line: shrinking with the distance, between the
    // starting and the target scale.
    static eng::Vec3 scaleAt(float distance, eng::Vec3 starting, eng::Vec3 target);

  private:
    eng::Collider* collider_ = nullptr; // the card's own tap box, found once
};
