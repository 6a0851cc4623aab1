/*
 * Builds the numbered preference keys and reads some settings with a default or a range check. The
 * key texts are what saved values are filed under, so changing one leaves the values already
 * stored under the old text unread.
 */
#include "game/progression/PrefKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"

namespace prefkeys {

std::string shopTeam(int teamId) {
    return "shopTeam-" + std::to_string(teamId);
}
std::string shopFormation(int formationId) {
    return "shopFormation-" + std::to_string(formationId);
}
std::string shopStadium(int stadiumId) {
    return "shopStadium-" + std::to_string(stadiumId);
}
std::string teamPowerUp(int teamId) {
    return "Team-" + std::to_string(teamId) + "-PowerUp";
}
std::string teamTimeUp(int teamId) {
    return "Team-" + std::to_string(teamId) + "-TimeUp";
}
std::string teamAimUp(int teamId) {
    return "Team-" + std::to_string(teamId) + "-AimUp";
}
std::string tournamentTeams(int slot) {
    return "TournamentTeams" + std::to_string(slot);
}
std::string matchResultsLevelA(int match) {
    return "MatchResultsLevelA" + std::to_string(match);
}
std::string winnersLevelA(int match) {
    return "WinnersLevelA" + std::to_string(match);
}
std::string matchResultsLevelB(int match) {
    return "MatchResultsLevelB" + std::to_string(match);
}
std::string winnersLevelB(int match) {
    return "WinnersLevelB" + std::to_string(match);
}

// An unset flag reads as 1, not 0; the default is kept here so that callers agree on it.
int lineUpPlayer2Flag() {
    return eng::PlayerPrefs::getInt(Player2Flag, 1);
}
int cpuOpponentFlag() {
    return eng::PlayerPrefs::getInt(OpponentFlag, 1);
}
std::string localisationLanguage() {
    return eng::PlayerPrefs::getString(GAME_LANGUAGE, "EN");
}

namespace {

// allowed is only a view, and storedIndex passes it temporary text, so it mustn't be kept beyond
// the call.
void warnOutside(const char* key, int value, std::string_view allowed, int fallback) {
    eng::Log::warning(
        eng::cat("\"", key, "\" holds ", value, ", which is not ", allowed, "; using ", fallback));
}

} // namespace

// Accepts 0 to count - 1: with count 9, a stored 9 is logged and replaced by the fallback. The
// stored value isn't corrected, so the next read warns again. The fallback itself isn't
// range-checked on return, so callers must pass a valid one.
int storedIndex(const char* key, int count, int fallback) {
    const int value = eng::PlayerPrefs::getInt(key, fallback);
    if (value >= 0 && value < count) {
        return value;
    }
    warnOutside(key, value, eng::cat("in 0..", count - 1), fallback);
    return fallback;
}

int storedGameMode() {
    const int value = eng::PlayerPrefs::getInt(GameMode, 0);
    // The valid modes have a gap at 2, which is why storedIndex's plain range check wouldn't do
    // here.
    if (value == 0 || value == 1 || value == 3) {
        return value;
    }
    warnOutside(GameMode, value, "0, 1 or 3", 0);
    return 0;
}

} // namespace prefkeys
