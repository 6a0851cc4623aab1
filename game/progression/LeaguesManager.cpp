/*
 * Looks leagues up by id in a constant table and hands each row out as two float vectors, which
 * callers cast back to whole numbers.
 */
#include "game/progression/LeaguesManager.h"

#include <array>

namespace {

struct League {
    int prize, entryFee, clock, packType, packs;
};

// The row's position is the league id, which the selection screen also uses for the rule text,
// materials and stadium, so reordering rows would mismatch them. Id 3 reads (500, 200, 150) and
// (0, 2).
constexpr std::array<League, LeaguesManager::totalLeagues> kLeagues{{
    {30, 0, 120, 0, 1},
    {50, 25, 60, 0, 1},
    {150, 50, 120, 0, 1},
    {500, 200, 150, 0, 2},
    {1000, 300, 180, 1, 1},
    {1500, 500, 90, 1, 1},
    {800, 250, 120, 1, 2},
    {1500, 500, 90, 1, 2},
    {5000, 2000, 120, 2, 1},
}};
constexpr League kUnknown{100, 50, 120, 0, 1};

const League& league(int id) {
    return id >= 0 && id < LeaguesManager::totalLeagues ? kLeagues[static_cast<size_t>(id)] : kUnknown;
}

} // namespace

eng::Vec3 LeaguesManager::getLeaguesSettings(int id) {
    const League& l = league(id);
    return {static_cast<float>(l.prize), static_cast<float>(l.entryFee), static_cast<float>(l.clock)};
}

eng::Vec2 LeaguesManager::getLeaguesCardRewards(int id) {
    const League& l = league(id);
    return {static_cast<float>(l.packType), static_cast<float>(l.packs)};
}
