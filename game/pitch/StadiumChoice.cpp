#include "game/pitch/StadiumChoice.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

int chooseStadiumEntry(int randomId, std::size_t listSize, const std::string& what) {
    if (eng::PlayerPrefs::getInt(prefkeys::IsTournament) == 1) {
        return randomId;
    }
    int stored = eng::PlayerPrefs::getInt(prefkeys::GameStadium);
    if (stored < 0 || static_cast<std::size_t>(stored) >= listSize) {
        eng::Log::warning(
            eng::cat(what, ": stadium ", stored, " is not in the list of ", listSize, "; showing stadium 0"));
        return 0;
    }
    return stored;
}
