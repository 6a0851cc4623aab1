/*
 * Answers stadium ownership and price from a constant table, with a stored shop purchase as the
 * second way to own one.
 */
#include "game/pitch/StadiumManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

#include <array>

namespace {

struct Row {
    bool ownedFromStart;
    int price;
};

// Stadium 2 costs nothing yet is not owned: it still has to be taken in the shop.
constexpr std::array<Row, StadiumManager::stadiums> kTable{{
    {true, 0},
    {true, 0},
    {false, 0},
    {false, 500},
    {false, 600},
    {false, 700},
    {false, 800},
    {false, 900},
    {false, 1000},
    {false, 1100},
}};

} // namespace

eng::Vec3 StadiumManager::getStadiumSettings(int stadiumId) {
    // Ids outside the table get x = 1, so isStadiumAvailable reports them as available without
    // reading the prefs.
    if (stadiumId < 0 || stadiumId >= stadiums) {
        return {1, 1200, 0};
    }
    const Row& row = kTable[static_cast<size_t>(stadiumId)];
    return {row.ownedFromStart ? 1.0f : 0.0f, static_cast<float>(row.price), 0};
}

bool StadiumManager::isStadiumAvailable(int stadiumId) {
    // x is set to exactly 1 or 0, so comparing the float with == is reliable.
    return getStadiumSettings(stadiumId).x == 1 ||
           eng::PlayerPrefs::getInt(prefkeys::shopStadium(stadiumId)) == 1;
}
