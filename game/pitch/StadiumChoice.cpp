#include "game/pitch/StadiumChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

StadiumChoice chooseStadiumEntry(std::size_t listSize, const std::string& what) {
    int randomId = eng::Random::range(0, static_cast<int>(listSize) - 1);
    if (eng::PlayerPrefs::getInt(prefkeys::IsTournament) == 1) {
        return {randomId, randomId};
    }
    int stored = eng::PlayerPrefs::getInt(prefkeys::GameStadium);
    if (stored < 0 || static_cast<std::size_t>(stored) >= listSize) {
        eng::Log::warning(
            eng::cat(what, ": stadium ", stored, " is not in the list of ", listSize, "; showing stadium 0"));
        return {randomId, 0};
    }
    return {randomId, stored};
}
