/*
 * Builds the JSON report of a match. matchStateJson turns the match controller's static fields and
 * the MatchSync figures into one object; stateDump extends it with the goal log and wraps it with
 * the scene name and the stored preferences. Static fields can be read with no match scene
 * running, while values kept on a controller instance are added only when one is found. The game
 * state is only read here.
 */
#include "game/match/MatchStateDump.h"

#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/PenaltyController.h"

#include <string>
#include <variant>

namespace {

// Floats are written as their shortest text reads (57.1, not 57.099998474121094).
double shortest(float value) {
    // The round trip through text is needed because the JSON library stores floating-point numbers
    // as double: a float widened directly would bring its binary rounding error into the output.
    return std::stod(eng::toText(value));
}

nlohmann::json point(const eng::Vec3& v) {
    return nlohmann::json::array({shortest(v.x), shortest(v.y), shortest(v.z)});
}

} // namespace

nlohmann::json matchStateJson() {
    using G = GlobalGameManager;
    // nlohmann::json makes an object of a braced list only if each entry is a pair that starts
    // with a string. One entry with a third element, or without its key, would turn the whole
    // result into an array.
    return {
        {"isLeague", G::isLeague},
        {"LeagueRuleID", G::LeagueRuleID},
        {"globalRulePassResult", G::globalRulePassResult},
        {"sceneToLoadByMenuButton", G::sceneToLoadByMenuButton},
        {"player1Name", G::player1Name},
        {"player2Name", G::player2Name},
        {"cpuName", G::cpuName},
        {"normalWinPrize", G::normalWinPrize},
        {"tournamentWinPrize", G::tournamentWinPrize},
        {"cupWinPrize", G::cupWinPrize},
        {"onlineWinPrize", G::onlineWinPrize},
        {"onlineLoseCoin", G::onlineLoseCoin},
        {"penaltyKickStartPosition", point(G::penaltyKickStartPosition)},
        {"penaltyKickGKPosition", point(G::penaltyKickGKPosition)},
        {"penaltyKickBallPosition", point(G::penaltyKickBallPosition)},
        {"playerDestination", point(G::playerDestination)},
        {"AIDestination", point(G::AIDestination)},
        {"gameMode", G::gameMode},
        {"isPenaltyKick", G::isPenaltyKick},
        {"matchResult", G::matchResult},
        {"round", G::round},
        {"baseShootTime", shortest(G::baseShootTime)},
        {"maxDistance", shortest(G::maxDistance)},
        {"playersTurn", G::playersTurn},
        {"opponentsTurn", G::opponentsTurn},
        {"timeStepToAdvanceRound", shortest(G::timeStepToAdvanceRound)},
        {"goalHappened", G::goalHappened},
        {"shootHappened", G::shootHappened},
        {"gameIsFinished", G::gameIsFinished},
        {"goalLimit", G::goalLimit},
        {"gameTimer", shortest(G::gameTimer)},
        {"playerGoals", G::playerGoals},
        {"opponentGoals", G::opponentGoals},
        {"awardedXp", G::awardedXp},
        {"playerPasses", G::playerPasses},
        {"playerShoots", G::playerShoots},
        {"playerShootToGate", G::playerShootToGate},
        {"opponentPasses", G::opponentPasses},
        {"opponentShoots", G::opponentShoots},
        {"opponentShootToGate", G::opponentShootToGate},
        {"snapshots", MatchSync::figures.snapshots},
        {"snapshotDisagreements", MatchSync::figures.disagreements},
        {"largestSnapshotCorrection", shortest(MatchSync::figures.largestCorrection)},
    };
}

nlohmann::json stateDump() {
    nlohmann::json match = matchStateJson();
    // Created up front, so a match without goals reports an empty array instead of lacking the
    // key.
    match["goals"] = nlohmann::json::array();
    for (const auto& goal : GlobalGameManager::goalLog) {
        match["goals"].push_back({{"by", goal.by}, {"gameTimer", shortest(goal.gameTimer)}});
    }
    // The shot clocks live on the controller of the running scene; a dump taken in a match shows them too.
    if (auto* controller = eng::GameObject::findObjectOfType<GlobalGameManager>()) {
        match["p1ShootTime"] = shortest(controller->p1ShootTime);
        match["p2ShootTime"] = shortest(controller->p2ShootTime);
        match["remainingTime"] = controller->remainingTime;
        // The shoot-out's round and results are static and can outlive its scene. Requiring the
        // component on this controller's object keeps leftovers of an earlier shoot-out out of an
        // ordinary match's dump.
        if (controller->gameObject().getComponent<PenaltyController>()) {
            match["penaltyRound"] = PenaltyController::penaltyRound;
            match["p1ResultArray"] = PenaltyController::p1ResultArray;
            match["p2ResultArray"] = PenaltyController::p2ResultArray;
        }
    }
    // Starts as an object, so with nothing stored the dump shows {} and not null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : eng::PlayerPrefs::all()) {
        // The generic lambda keeps each value's own type, so a stored integer stays a number and a
        // string stays text. A type added to the variant must be convertible to JSON, or this
        // stops compiling.
        std::visit([&prefs, &key](const auto& v) { prefs[key] = v; }, value);
    }
    return {{"scene", eng::SceneManager::activeSceneName()}, {"match", match}, {"prefs", prefs}};
}
