/*
 * Keeps the score of a shoot-out in static fields and reflects it in the scene. Each kick enters
 * through updateResultArray, which records it, repaints the lights and, after the last one, ends
 * the match through GlobalGameManager. Separately, update polls GlobalGameManager::round to choose
 * the active goal trigger, so the triggers follow that counter and not penaltyRound.
 */
#include "game/match/PenaltyController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"

namespace {

// Called every frame through update, so it touches the object only when the state really differs.
void setActiveIfChanged(eng::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) {
        object->setActive(active);
    }
}

} // namespace

void PenaltyController::start() {
    penaltyRound = 1;
    eng::Log::info(eng::cat("Penalty Round: ", penaltyRound));
    // The arrays are static and outlive the scene; without clearing, a second shoot-out would open
    // with the previous lights.
    p1ResultArray.clear();
    p2ResultArray.clear();
    paintLights();
    switchTriggers();
}

void PenaltyController::update() {
    switchTriggers();
}

void PenaltyController::switchTriggers() {
    // Every kick goes at the same goal, so only the kicking side's trigger may count it.
    const bool sideOneKicks = GlobalGameManager::round % 2 == 1;
    setActiveIfChanged(opponentGoalTrigger, sideOneKicks);
    setActiveIfChanged(playerGoalTrigger, !sideOneKicks);
}

// The counter moves before the comparison: the ninth kick makes it 10, which is not above 10, and
// the tenth makes it 11, which ends the shoot-out. An unknown player name still uses up a kick but
// stores no result.
bool PenaltyController::recordKick(const std::string& player, int result) {
    ++penaltyRound;
    eng::Log::info(eng::cat("Penalty Round: ", penaltyRound));
    if (player == "Player") {
        p1ResultArray.push_back(result);
    } else if (player == "Player_2" || player == "Opponent") {
        p2ResultArray.push_back(result);
    }
    return penaltyRound > totalKicks;
}

PenaltyController::Light PenaltyController::lightFor(const std::vector<int>& results, int kick) {
    // With results {1, 0}, kick 0 gives Goal, kick 1 Miss and kick 2 NotTaken. Any stored value
    // other than 1 counts as a miss.
    if (kick < 0 || kick >= static_cast<int>(results.size())) {
        return Light::NotTaken;
    }
    return results[static_cast<size_t>(kick)] == 1 ? Light::Goal : Light::Miss;
}

void PenaltyController::paintLights() {
    using Lights = std::array<eng::GameObject*, kicksPerSide>;
    auto paint = [this](const Lights& lights, const std::vector<int>& results) {
        for (int i = 0; i < kicksPerSide; ++i) {
            eng::GameObject* light = lights[static_cast<size_t>(i)];
            if (auto* renderer = light ? light->getComponent<eng::Renderer>() : nullptr) {
                // The enum value is the index into resultMat, so the materials must be in the
                // order of Light.
                renderer->material = resultMat[static_cast<size_t>(lightFor(results, i))];
            }
        }
    };
    paint(player1Lights, p1ResultArray);
    paint(player2Lights, p2ResultArray);
}

// The name is taken by value so that the coroutine holds its own copy and does not depend on the
// caller's string.
eng::Routine PenaltyController::updateResultArray(std::string player, int result) {
    const bool last = recordKick(player, result);
    paintLights();
    if (!last) {
        co_return;
    }
    co_await eng::waitSeconds(0.2f);
    // Set before manageGameFinishState runs, and after a short wait in which the last light is
    // already visible.
    GlobalGameManager::gameIsFinished = true;
    if (auto* match = gameObject().getComponent<GlobalGameManager>()) {
        match->manageGameFinishState();
    }
}
