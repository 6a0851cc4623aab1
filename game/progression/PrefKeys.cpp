#include "game/progression/PrefKeys.h"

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

int lineUpPlayer2Flag() {
    return eng::PlayerPrefs::getInt(Player2Flag, 1);
}
int cpuOpponentFlag() {
    return eng::PlayerPrefs::getInt(OpponentFlag, 1);
}
std::string localisationLanguage() {
    return eng::PlayerPrefs::getString(GAME_LANGUAGE, "EN");
}

} // namespace prefkeys
