/*
 * Ties each scene's name and build index to the function that builds it. buildList() holds names
 * and indices, registerScenes() holds names and builders, and the two are joined by exact name
 * before anything reaches the scene manager. A new scene therefore needs an entry in both tables,
 * spelled the same way.
 */
#include "game/scenes/BuildList.h"

#include "engine/scene/SceneManager.h"
#include "game/scenes/BuyCoinPackBuilder.h"
#include "game/scenes/ConfigSceneBuilder.h"
#include "game/scenes/LeagueSelectionBuilder.h"
#include "game/scenes/LobbySceneBuilder.h"
#include "game/scenes/MatchSceneBuilder.h"
#include "game/scenes/MenuBuilder.h"
#include "game/scenes/MoreGamesBuilder.h"
#include "game/scenes/OptionsBuilder.h"
#include "game/scenes/ShopBuilder.h"
#include "game/scenes/ShopCardBuilder.h"
#include "game/scenes/StartupBuilder.h"
#include "game/scenes/TeamUpgradeBuilder.h"
#include "game/scenes/TournamentBuilder.h"

#include <map>

namespace scenes {

const std::vector<BuildEntry>& buildList() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The index is written out in each entry and does not follow from its position, so
    // moving an entry does not renumber it.
    static const std::vector<BuildEntry> list{
        {"Startup", 0},       {"Menu-c#", 1},          {"Config-c#", 2},       {"LeagueSelection", 3},
        {"Tournament-c#", 4}, {"Login-c#", 5},         {"MatchMaking_tpl", 6}, {"Shop-c#", 7},
        {"ShopTeam-c#", 8},   {"ShopFormation-c#", 9}, {"ShopStadium-c#", 10}, {"Game-c#", 11},
        {"Penalty-c#", 12},   {"ShopCard", 13},        {"Options", 14},        {"BuyCoinPack-c#", 15},
        {"TeamUpgrade", 16},  {"MoreGames", 17},
    };
    return list;
}

void registerScenes() {
    const std::map<std::string, eng::SceneManager::Builder> builders{
        {"Startup", buildStartupScene},
        {"Menu-c#", buildMenuScene},
        {"Config-c#", buildConfigScene},
        {"Game-c#", buildGameScene},
        {"Penalty-c#", buildPenaltyScene},
        {"Options", buildOptionsScene},
        {"MoreGames", buildMoreGamesScene},
        {"Tournament-c#", buildTournamentScene},
        {"LeagueSelection", buildLeagueSelectionScene},
        {"ShopCard", buildShopCardScene},
        {"BuyCoinPack-c#", buildBuyCoinPackScene},
        {"Login-c#", buildLoginScene},
        {"MatchMaking_tpl", buildMatchMakingScene},
        {"Shop-c#", buildShopScene},
        {"ShopTeam-c#", buildShopTeamScene},
        {"ShopFormation-c#", buildShopFormationScene},
        {"ShopStadium-c#", buildShopStadiumScene},
        {"TeamUpgrade", buildTeamUpgradeScene},
    };
    // The build list leads: an entry without a builder is skipped silently, and a builder whose
    // name is not in the list is never registered.
    for (const auto& entry : buildList()) {
        auto builder = builders.find(entry.name);
        if (builder != builders.end()) {
            eng::SceneManager::registerScene(entry.name, entry.buildIndex, builder->second);
        }
    }
}

} // namespace scenes
