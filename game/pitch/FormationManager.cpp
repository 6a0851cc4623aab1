/*
 * Answers formation lookups from one constant table indexed by formation id. Each lookup checks
 * the id before it touches the table, and a bad one logs a warning and gets a fallback, so callers
 * always receive a usable value. Availability joins the table's own flag with the purchase saved
 * in the preferences.
 */
#include "game/pitch/FormationManager.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progression/PrefKeys.h"

#include <array>
#include <string_view>

namespace {

// x along the pitch, and the lateral offset to which yFixer is added.
struct Place {
    float x;
    float offset;
};

struct Formation {
    std::string_view label;
    int price;
    bool ownedFromStart;
    std::array<Place, FormationManager::unitsPerFormation> places;
};

// The row number is the formation id, which also picks the saved purchase key, so reordering rows
// would hand players a different formation from the one they bought. Within a row the order is the
// unit index.
constexpr std::array<Formation, FormationManager::formations> table{{
    {"1-2-2", 100, true, {{{-15, 0}, {-11.5f, 5}, {-11.5f, -5}, {-4.5f, 1.5f}, {-4.5f, -1.5f}}}},
    {"1-3-1", 100, false, {{{-14, 0}, {-9.5f, 0}, {-7, 3.5f}, {-7, -3.5f}, {-3, 0}}}},
    {"1-2-1-1", 100, false, {{{-15, 0}, {-11, 3.5f}, {-11, -3.5f}, {-6, 0}, {-3, 0}}}},
    {"1-4-0", 200, false, {{{-14, 0}, {-11, 5.5f}, {-11, 2}, {-11, -2}, {-11, -5.5f}}}},
    {"1-1-1-1-1", 300, false, {{{-15, 0}, {-12.5f, 2.5f}, {-9, 4.5f}, {-5, 5.5f}, {-1.5f, 5.5f}}}},
}};

constexpr eng::Vec4 unknownFormationInfo{300, 0, 0, 0};

bool isKnownFormation(int formationId) {
    return formationId >= 0 && formationId < FormationManager::formations;
}

void warnUnknownFormation(int formationId, std::string_view consequence) {
    eng::Log::warning(eng::cat("Unknown formation id ", formationId, "; ", consequence));
}

} // namespace

eng::Vec3 FormationManager::getPositionInFormation(int formationId, int unitIndex) {
    if (!isKnownFormation(formationId)) {
        warnUnknownFormation(formationId, "using formation 0");
        formationId = 0;
    }
    if (unitIndex < 0 || unitIndex >= unitsPerFormation) {
        eng::Log::warning(eng::cat("Unknown unit index ", unitIndex, " in formation ", formationId));
        return eng::Vec3::zero();
    }
    // Both indexes are in range by now. Formation 0, unit 1 gives x -11.5, y 5 - 0.75 = 4.25 and z
    // -0.5.
    const Place& place = table[formationId].places[unitIndex];
    return {place.x, place.offset + yFixer, fixedZ};
}

eng::Vec3 FormationManager::getMirroredPositionInFormation(int formationId, int unitIndex) {
    eng::Vec3 place = getPositionInFormation(formationId, unitIndex);
    // Only x flips, after yFixer has been added, so formation 0, unit 1 becomes (11.5, 4.25, -0.5)
    // and both sides share the same lateral shift.
    place.x = -place.x;
    return place;
}

eng::Vec4 FormationManager::getFormationInfo(int formationId) {
    if (!isKnownFormation(formationId)) {
        warnUnknownFormation(formationId, "treated as not owned, price 300");
        return unknownFormationInfo;
    }
    const Formation& formation = table[formationId];
    return {static_cast<float>(formation.price), formation.ownedFromStart ? 1.0f : 0.0f, 0, 0};
}

std::string FormationManager::getFormationString(int formationId) {
    if (!isKnownFormation(formationId)) {
        warnUnknownFormation(formationId, "showing the label of formation 0");
        formationId = 0;
    }
    return std::string(table[formationId].label);
}

bool FormationManager::isFormationAvailable(int formationId) {
    if (!isKnownFormation(formationId)) {
        warnUnknownFormation(formationId, "not available");
        return false;
    }
    // The y value is exactly 0 or 1, so comparing floats with == is sound here. The preferences
    // are read only when the table does not already grant the formation.
    return getFormationInfo(formationId).y == 1 ||
           eng::PlayerPrefs::getInt(prefkeys::shopFormation(formationId)) == 1;
}
