#pragma once

#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// The shoot-out's bookkeeping on the match controller's object: which kick is next, what each
// side's kicks gave, the result lights, and which goal trigger scores for whom.
class PenaltyController : public eng::Behaviour {
  public:
    static constexpr int kicksPerSide = 5;
    static constexpr int totalKicks = 2 * kicksPerSide;

    enum class Light { NotTaken = 0, Goal = 1, Miss = 2 };

    static inline int penaltyRound = 1; // the kick about to be taken; odd = side 1 kicks
    static inline std::vector<int> p1ResultArray;
    static inline std::vector<int> p2ResultArray;

    // Scene content.
    std::array<eng::GameObject*, kicksPerSide> player1Lights{};
    std::array<eng::GameObject*, kicksPerSide> player2Lights{};
    std::array<eng::Material, 3> resultMat{}; // by Light
    eng::GameObject* playerGoalTrigger = nullptr;
    eng::GameObject* opponentGoalTrigger = nullptr;

    void start() override;
    void update() override;

    // One kick taken by "Player", or by "Player_2"/"Opponent": 1 goal, 0 no goal. After the tenth
    // the match ends, decided by the goals like any other.
    eng::Routine updateResultArray(std::string player, int result);

    // The bookkeeping of one kick; true when it was the last.
    static bool recordKick(const std::string& player, int result);
    // The material index of light `kick` (0-based) of a side's results.
    static Light lightFor(const std::vector<int>& results, int kick);

  private:
    void paintLights();
    void switchTriggers();
};
