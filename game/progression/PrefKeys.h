#pragma once

#include <string>

// Every key of the preference store. Each constant is named exactly as its key text, so a key
// read in code and the key on disk are spelled the same.
namespace prefkeys {

// Economy and statistics
inline constexpr const char* PlayerMoney = "PlayerMoney";
inline constexpr const char* PlayerPowerToken = "PlayerPowerToken";
inline constexpr const char* PlayerTimeToken = "PlayerTimeToken";
inline constexpr const char* PlayerAimToken = "PlayerAimToken";
inline constexpr const char* PlayerNormalWins = "PlayerNormalWins";
inline constexpr const char* PlayerTournamentWins = "PlayerTournamentWins";
inline constexpr const char* PlayerTournamentCup = "PlayerTournamentCup";

// Team upgrade screen
inline constexpr const char* TeamIdToUpgrade = "TeamIdToUpgrade";
inline constexpr const char* PreviousLevelName = "PreviousLevelName"; // text

// Match set-up
inline constexpr const char* PlayerFlag = "PlayerFlag";
inline constexpr const char* Player2Flag = "Player2Flag";
inline constexpr const char* OpponentFlag = "OpponentFlag";
inline constexpr const char* PlayerFormation = "PlayerFormation";
inline constexpr const char* Player2Formation = "Player2Formation";
inline constexpr const char* OpponentFormation = "OpponentFormation";
inline constexpr const char* GameTime = "GameTime";
inline constexpr const char* GameStadium = "GameStadium";

// Mode flags and league parameters
inline constexpr const char* GameMode = "GameMode";
inline constexpr const char* IsLeague = "IsLeague";
inline constexpr const char* IsTournament = "IsTournament";
inline constexpr const char* IsPenalty = "IsPenalty";
inline constexpr const char* IsCrazyMode = "IsCrazyMode";
inline constexpr const char* IsOnline = "IsOnline";
// Automation only: the length of an online match in seconds instead of 180.
inline constexpr const char* OnlineGameTime = "OnlineGameTime";
// Automation only: 0 makes an online match only measure the other device's end-of-turn snapshots
// instead of taking them over (how far the two screens drift apart without them).
inline constexpr const char* OnlineSnapshots = "OnlineSnapshots";
// The online match this device is in, to return to after a restart (game/online/OpenMatch.h).
inline constexpr const char* OpenMatchRoom = "OpenMatchRoom";           // text
inline constexpr const char* OpenMatchActor = "OpenMatchActor";         // int
inline constexpr const char* OpenMatchSecret = "OpenMatchSecret";       // text: proves the seat is ours
inline constexpr const char* OpenMatchGrace = "OpenMatchGrace";         // int seconds
inline constexpr const char* OpenMatchUntil = "OpenMatchUntil";         // text: wall-clock seconds
inline constexpr const char* OpenMatchReturning = "OpenMatchReturning"; // 1 while going back
inline constexpr const char* LeagueRuleID = "LeagueRuleID";
inline constexpr const char* LeaguePrize = "LeaguePrize";
inline constexpr const char* LeagueTime = "LeagueTime";

// Tournament bracket; the misspelling is the stored key and must stay.
inline constexpr const char* TorunamentLevel = "TorunamentLevel";
inline constexpr const char* TorunamentMatchResult = "TorunamentMatchResult";

// Identity and login (text)
inline constexpr const char* unique_identifier = "unique_identifier";
inline constexpr const char* GuestPlayerName = "GuestPlayerName";
inline constexpr const char* PlayerName = "PlayerName";
inline constexpr const char* LoggedType = "LoggedType";

// Settings
inline constexpr const char* GAME_LANGUAGE = "GAME_LANGUAGE"; // text
inline constexpr const char* GlobalMusicPlay = "GlobalMusicPlay";
inline constexpr const char* CpuLevel = "CpuLevel"; // 0 or missing: the classic computer, 1: the hard one

// Free-coin timers and flags
inline constexpr const char* lastPlayTime = "lastPlayTime";
inline constexpr const char* ShortenedWaitTime = "ShortenedWaitTime";
inline constexpr const char* FreeCoinBtnCallVideo = "FreeCoinBtnCallVideo";

inline constexpr const char* TutorialIsPassed = "TutorialIsPassed";

// Composite keys: text and a decimal id.
std::string shopTeam(int teamId);
std::string shopFormation(int formationId);
std::string shopStadium(int stadiumId);
std::string teamPowerUp(int teamId);
std::string teamTimeUp(int teamId);
std::string teamAimUp(int teamId);
std::string tournamentTeams(int slot);
std::string matchResultsLevelA(int match);
std::string winnersLevelA(int match);
std::string matchResultsLevelB(int match);
std::string winnersLevelB(int match);

// Readers for the places where a missing key does not read as 0 or empty.
int lineUpPlayer2Flag();            // "Player2Flag" as the line-up reads it: 1 when missing
int cpuOpponentFlag();              // "OpponentFlag" as the computer side reads it: 1 when missing
std::string localisationLanguage(); // "GAME_LANGUAGE" as the localisation reads it: "EN" when missing

// A stored choice or id that indexes a table of `count` entries; a value outside 0..count-1 (a
// damaged or edited store) reads as `fallback`, with a warning naming the key.
int storedIndex(const char* key, int count, int fallback = 0);
// "GameMode" as the match controller reads it: 0 when missing; 0, 1 or 3, else 0 with a warning.
int storedGameMode();

} // namespace prefkeys
