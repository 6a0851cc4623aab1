/*
 * Turns the stored win counters into experience, then finds the level whose bounds enclose it. The
 * bounds, experience and level live in static fields shared by all callers, and every level lookup
 * overwrites the bounds. Levels come from a table first and from equal steps after its end.
 */
#include "game/progression/XpManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

// Where each level ends, in units of xpFixedSteps; level n ends at levelEnds[n - 1].
constexpr std::array<float, 11> levelEnds{1, 2.5f, 4.5f, 7, 10, 15, 21, 27, 35, 44, 55};
constexpr int tableLevels = static_cast<int>(levelEnds.size());

// Beyond the table, levels keep the width of the last one so the XP bar stays bounded.
constexpr std::int64_t beyondTableStart =
    static_cast<std::int64_t>(levelEnds[tableLevels - 1] * XpManager::xpFixedSteps);
// 55000 - 44000 = 11000 XP for each further level.
constexpr std::int64_t beyondTableWidth =
    beyondTableStart - static_cast<std::int64_t>(levelEnds[tableLevels - 2] * XpManager::xpFixedSteps);

std::int64_t countOrNone(int count, std::string_view name) {
    if (count < 0) {
        eng::Log::warning(eng::cat("Negative win counter ", name, " = ", count, "; counted as 0"));
        return 0;
    }
    return count;
}

} // namespace

eng::Vec3 XpManager::getCurrentLevel() {
    playerXP = xpFromWins(eng::PlayerPrefs::getInt(prefkeys::PlayerNormalWins),
                          eng::PlayerPrefs::getInt(prefkeys::PlayerTournamentWins),
                          eng::PlayerPrefs::getInt(prefkeys::PlayerTournamentCup));
    // Must run before the return, because it sets the nextStep returned there.
    playerLevel = getXpStep(playerXP);
    return {static_cast<float>(playerLevel), static_cast<float>(playerXP), nextStep};
}

int XpManager::getXpStep(int xp) {
    if (xp < xpFixedSteps) {
        prevStep = 0;
        nextStep = xpFixedSteps;
        return 1;
    }
    const float value = static_cast<float>(xp);
    for (int level = 2; level <= tableLevels; ++level) {
        const float end = xpFixedSteps * levelEnds[level - 1];
        // An XP exactly on an end belongs to the next level: 2500 is already level 3, with bounds
        // 2500 and 4500.
        if (value < end) {
            prevStep = xpFixedSteps * levelEnds[level - 2];
            nextStep = end;
            return level;
        }
    }
    // For 70000 XP: 15000 / 11000 gives 1 extra level, so the bounds are 66000 and 77000 and the
    // level is 13.
    const std::int64_t extraLevels = (xp - beyondTableStart) / beyondTableWidth;
    const std::int64_t start = beyondTableStart + extraLevels * beyondTableWidth;
    prevStep = static_cast<float>(start);
    nextStep = static_cast<float>(start + beyondTableWidth);
    return tableLevels + 1 + static_cast<int>(extraLevels);
}

int XpManager::xpFromWins(int normalWins, int tournamentWins, int tournamentCups) {
    // Summed in 64 bits, since a large counter times its XP would overflow int. Two normal wins,
    // one tournament win and one cup give 700 + 150 + 700 = 1550.
    const std::int64_t xp = normalWinXp * countOrNone(normalWins, prefkeys::PlayerNormalWins) +
                            tournamentWinXp * countOrNone(tournamentWins, prefkeys::PlayerTournamentWins) +
                            cupWinXp * countOrNone(tournamentCups, prefkeys::PlayerTournamentCup);
    return static_cast<int>(std::min<std::int64_t>(xp, std::numeric_limits<int>::max()));
}

float XpManager::getLevelProgress(int xp) {
    // Called for its effect on the bounds. Afterwards they describe this xp, while playerXP and
    // playerLevel keep their earlier values. For 1550 the bounds are 1000 and 2500, so the
    // progress is 550 / 1500, about 0.37.
    getXpStep(xp);
    return (static_cast<float>(xp) - prevStep) / (nextStep - prevStep);
}
