/*
 * Draws a random index and, outside a tournament, pairs it with the stored stadium index.
 */
#include "game/pitch/StadiumChoice.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

StadiumChoice chooseStadiumEntry(std::size_t listSize) {
    // An empty list would make this range 0 to -1, so callers check for that first.
    int randomId = eng::Random::range(0, static_cast<int>(listSize) - 1);
    if (eng::PlayerPrefs::getInt(prefkeys::IsTournament) == 1) {
        return {randomId, randomId};
    }
    return {randomId, prefkeys::storedIndex(prefkeys::GameStadium, static_cast<int>(listSize), 0)};
}
