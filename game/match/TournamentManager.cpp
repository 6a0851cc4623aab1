/*
 * Runs a knock-out bracket of eight teams from preference keys. Each visit reads the stored level,
 * settles the rounds already played, shows their flags and labels the start button to match.
 * Tapping that button writes both team ids and loads the match scene, or ends the bracket.
 * recordPlayerMatch stores a result and raises the level, and the next visit turns that result
 * into stored winners. There is one result key for all rounds, so this screen has to be visited
 * after each match, before the next result overwrites it.
 */
#include "game/match/TournamentManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/StoredCounter.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/LanguageManager.h"

#include <algorithm>

using eng::PlayerPrefs;

namespace {

// Counts both the team ids, 0 to 7, and the slots of the first round.
constexpr int kTeams = 8;

int coinToss() {
    return eng::Random::value() >= 0.5f ? 1 : 0;
}

using KeyOf = std::string (*)(int);

// Match k of a round is entrant 2k against 2k + 1; result 1 means the first won. The player's match
// is always match 0; the others are tossed, once: a stored round is only shown again.
template <size_t Matches> std::array<int, Matches> settleRound(KeyOf results, KeyOf winners, KeyOf entrants) {
    // The first winner's key marks the round as settled. Without this test a later visit would
    // toss the other matches again and give match 0 the result of a later round.
    if (!PlayerPrefs::hasKey(winners(0))) {
        PlayerPrefs::setInt(results(0), PlayerPrefs::getInt(prefkeys::TorunamentMatchResult));
        for (int k = 1; k < static_cast<int>(Matches); ++k) {
            PlayerPrefs::setInt(results(k), coinToss());
        }
    }
    std::array<int, Matches> won{};
    for (int k = 0; k < static_cast<int>(Matches); ++k) {
        const bool first = PlayerPrefs::getInt(results(k)) == 1;
        won[static_cast<size_t>(k)] = PlayerPrefs::getInt(entrants(first ? 2 * k : 2 * k + 1));
        // Winner k becomes entrant k of the next round, so a player who keeps winning stays at
        // place 0 throughout. For k = 1, result 1 stores entrant 2 and result 0 stores entrant 3.
        PlayerPrefs::setInt(winners(k), won[static_cast<size_t>(k)]);
    }
    return won;
}

bool playerWonLast() {
    return PlayerPrefs::getInt(prefkeys::TorunamentMatchResult) == 1;
}

} // namespace

std::vector<int> TournamentManager::levelACandidates(int playerFlag) {
    std::vector<int> candidates;
    for (int id = 0; id < kTeams; ++id) {
        if (id != playerFlag) {
            candidates.push_back(id);
        }
    }
    // A player id outside 0..7, such as 8, excludes nothing in the loop. One id must still go,
    // because setUpLevelA copies the list into the seven slots after the player's and an eighth
    // would land past the end of the array.
    if (candidates.size() == kTeams) {
        candidates.pop_back();
    }
    shuffle(candidates);
    return candidates;
}

void TournamentManager::shuffle(std::vector<int>& items) {
    // The size is cast to int before the subtraction, so an empty list gives -1 and the loop does
    // not run.
    for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
        const int j = eng::Random::range(0, i - 1);
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(j)]);
    }
}

std::array<int, 8> TournamentManager::setUpLevelA() {
    const int player = PlayerPrefs::getInt(prefkeys::PlayerFlag);
    const std::vector<int> drawn = levelACandidates(player);
    std::array<int, 8> slots{};
    slots[0] = player;
    std::copy(drawn.begin(), drawn.end(), slots.begin() + 1);
    for (int slot = 0; slot < kTeams; ++slot) {
        PlayerPrefs::setInt(prefkeys::tournamentTeams(slot), slots[static_cast<size_t>(slot)]);
    }
    return slots;
}

std::array<int, 4> TournamentManager::settleLevelA() {
    return settleRound<4>(prefkeys::matchResultsLevelA, prefkeys::winnersLevelA, prefkeys::tournamentTeams);
}

std::array<int, 2> TournamentManager::settleLevelB() {
    return settleRound<2>(prefkeys::matchResultsLevelB, prefkeys::winnersLevelB, prefkeys::winnersLevelA);
}

// The winners' keys must go along with the teams: one left from an old bracket would make
// settleRound take the new round for settled. PlayerFlag is not deleted, so the next setUpLevelA
// can still read the player's team.
void TournamentManager::resetTournamentSettings() {
    PlayerPrefs::deleteKey(prefkeys::TorunamentLevel);
    PlayerPrefs::deleteKey(prefkeys::TorunamentMatchResult);
    for (int slot = 0; slot < kTeams; ++slot) {
        PlayerPrefs::deleteKey(prefkeys::tournamentTeams(slot));
    }
    for (int k = 0; k < 4; ++k) {
        PlayerPrefs::deleteKey(prefkeys::matchResultsLevelA(k));
        PlayerPrefs::deleteKey(prefkeys::winnersLevelA(k));
    }
    for (int k = 0; k < 2; ++k) {
        PlayerPrefs::deleteKey(prefkeys::matchResultsLevelB(k));
        PlayerPrefs::deleteKey(prefkeys::winnersLevelB(k));
    }
}

void TournamentManager::printTeams() {
    for (int i = 0; i < kTeams; ++i) {
        eng::Log::info(
            eng::cat("Team ", i, " Flag Index = ", PlayerPrefs::getInt(prefkeys::tournamentTeams(i))));
    }
    for (int k = 0; k < 4; ++k) {
        eng::Log::info(
            eng::cat("Winners A ", k, " Flag Index = ", PlayerPrefs::getInt(prefkeys::winnersLevelA(k))));
    }
    for (int k = 0; k < 2; ++k) {
        eng::Log::info(
            eng::cat("Winners B ", k, " Flag Index = ", PlayerPrefs::getInt(prefkeys::winnersLevelB(k))));
    }
}

// The level rises after a loss as well. A lost quarter-final moves it from 0 to 1, so the next
// visit shows the quarter-final winners and roundButtons offers the way out.
void TournamentManager::recordPlayerMatch(bool won) {
    PlayerPrefs::setInt(prefkeys::TorunamentMatchResult, won ? 1 : 0);
    PlayerPrefs::setInt(prefkeys::TorunamentLevel, PlayerPrefs::getInt(prefkeys::TorunamentLevel) + 1);
}

// ---------------------------------------------------------------- the screen

void TournamentManager::awake() {
    onButton("BtnStart", TapButton{.sound = tapSfx, .delay = 0.5f, .action = [this] { startTapped(); }});
    onButton("BtnExit", TapButton{.sound = tapSfx, .delay = 0.5f, .action = [this] { exitTapped(); }});
}

void TournamentManager::screenStart() {
    // Sets normal speed and 50 fixed steps per second, whatever the previous scene left behind.
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    torunamentLevel = PlayerPrefs::getInt(prefkeys::TorunamentLevel);
    // The later rounds are hidden first; the switch below then shows the ones that have been
    // reached.
    for (auto* slot : LevelBTeams) {
        showFlag(slot, 0, false);
    }
    for (auto* slot : LevelCTeams) {
        showFlag(slot, 0, false);
    }
    showFlag(LevelDTeams[0], 0, false);
    if (cup) {
        cup->setActive(false);
    }
    switch (torunamentLevel) {
    case SemiFinals: showLevelB(true); break;
    case Final: showLevelC(true); break;
    case Champion: showLevelD(); break;
    default:
        // Level 0 and values outside 1..3 begin a new bracket, so each visit before the first
        // match is recorded draws the opponents again. The reset has to come before setUpLevelA,
        // since it deletes the team keys that setUpLevelA writes.
        torunamentLevel = QuarterFinals;
        resetTournamentSettings();
        setUpLevelA();
        showLevelA();
        setStartText("LANG_TOUR_BTN_START");
        break;
    }
    setCanTap(true);
    if (auto* ads = AdvertManager::find()) {
        ads->RequestBanner();
        ads->RequestInterstitial();
    }
}

// A team id outside availableFlags changes only the visibility and leaves the slot's material as
// it was.
void TournamentManager::showFlag(eng::GameObject* slot, int teamId, bool visible) {
    if (!slot) {
        return;
    }
    slot->setActive(visible);
    if (auto* renderer = slot->getComponent<eng::Renderer>();
        renderer && teamId >= 0 && teamId < static_cast<int>(availableFlags.size())) {
        renderer->material = availableFlags[static_cast<size_t>(teamId)];
    }
}

void TournamentManager::showLevelA() {
    for (int slot = 0; slot < kTeams; ++slot) {
        showFlag(LevelATeams[static_cast<size_t>(slot)],
                 PlayerPrefs::getInt(prefkeys::tournamentTeams(slot)));
    }
}

// The quarter-finals are settled as part of showing them. Repeating this from later stages is
// harmless to the results, because settleRound keeps a round that already has winners.
void TournamentManager::showLevelB(bool withButton) {
    showLevelA();
    const std::array<int, 4> winners = settleLevelA();
    for (size_t k = 0; k < winners.size(); ++k) {
        showFlag(LevelBTeams[k], winners[k]);
    }
    if (withButton) {
        roundButtons();
    }
}

void TournamentManager::showLevelC(bool withButton) {
    // This must run before settleLevelB: it makes sure that the four winners which the semi-finals
    // take as entrants are stored.
    showLevelB(false);
    const std::array<int, 2> winners = settleLevelB();
    for (size_t k = 0; k < winners.size(); ++k) {
        showFlag(LevelCTeams[k], winners[k]);
    }
    if (withButton) {
        roundButtons();
    }
}

// After a won match the start button continues; after a lost one it is the way out.
void TournamentManager::roundButtons() {
    setStartText(playerWonLast() ? "LANG_TOUR_BTN_CONTINUE" : "LANG_TOUR_BTN_EXIT");
    if (!playerWonLast() && btnExit) {
        btnExit->setActive(false);
    }
}

// The final has no settling step of its own, as the player's match is the only one in it. A win
// shows semi-final winner 0, who is the player, and a loss shows winner 1, the opponent.
void TournamentManager::showLevelD() {
    showLevelC(false);
    if (playerWonLast()) {
        showFlag(LevelDTeams[0], PlayerPrefs::getInt(prefkeys::winnersLevelB(0)));
        setStartText("LANG_TOUR_BTN_FINISH");
        if (cup) {
            cup->setActive(true);
        }
    } else {
        showFlag(LevelDTeams[0], PlayerPrefs::getInt(prefkeys::winnersLevelB(1)));
        setStartText("LANG_TOUR_BTN_EXIT");
        // the runner-up's prize comes with every visit until the exit is taken
        StoredCounter::add(prefkeys::PlayerMoney, GlobalGameManager::cupWinPrize);
    }
    // The start button already leads out of the bracket after either outcome, so the separate exit
    // is not needed.
    if (btnExit) {
        btnExit->setActive(false);
    }
}

void TournamentManager::setStartText(const char* key) {
    if (auto* text = btnStartText ? btnStartText->getComponent<eng::TextMesh>() : nullptr) {
        text->text = LanguageManager::Translate(key);
    }
}

// What the tap does depends on the stage that screenStart stored in torunamentLevel and on the
// last result. It either starts the next match or closes the bracket and returns to the menu.
void TournamentManager::startTapped() {
    showInterstitial();
    auto play = [](int playerFlag, int opponentFlag) {
        PlayerPrefs::setInt(prefkeys::PlayerFlag, playerFlag);
        PlayerPrefs::setInt(prefkeys::OpponentFlag, opponentFlag);
        PlayerPrefs::setInt(prefkeys::GameMode, 0);
        eng::SceneManager::loadScene("Game-c#");
    };
    // The first round is handled before the last result is looked at: the reset that opened this
    // bracket deleted that result, and no match has been played in it yet.
    if (torunamentLevel == QuarterFinals) {
        play(PlayerPrefs::getInt(prefkeys::tournamentTeams(0)),
             PlayerPrefs::getInt(prefkeys::tournamentTeams(1)));
        return;
    }
    if (!playerWonLast()) {
        resetTournamentSettings();
        eng::SceneManager::loadScene("Menu-c#");
        return;
    }
    // From here on the last match was won, so place 0 of the latest winners is the player and
    // place 1 is the next opponent.
    switch (torunamentLevel) {
    case SemiFinals:
        play(PlayerPrefs::getInt(prefkeys::winnersLevelA(0)),
             PlayerPrefs::getInt(prefkeys::winnersLevelA(1)));
        break;
    case Final:
        play(PlayerPrefs::getInt(prefkeys::winnersLevelB(0)),
             PlayerPrefs::getInt(prefkeys::winnersLevelB(1)));
        break;
    default:
        // The champion stage ends up here. The prize of 5000 and one cup are added, then the
        // bracket is deleted so that the next visit opens at the quarter-finals instead of the
        // champion view.
        StoredCounter::add(prefkeys::PlayerMoney, cupPrize);
        StoredCounter::add(prefkeys::PlayerTournamentCup, 1);
        resetTournamentSettings();
        eng::SceneManager::loadScene("Menu-c#");
        break;
    }
}

void TournamentManager::showInterstitial() {
    if (auto* ads = AdvertManager::find()) {
        ads->ShowInterstitial();
    }
}

// This gives up the bracket by deleting its keys, whereas the Escape key in screenUpdate goes to
// the menu and leaves them stored.
void TournamentManager::exitTapped() {
    showInterstitial();
    resetTournamentSettings();
    eng::SceneManager::loadScene("Menu-c#");
}

void TournamentManager::screenUpdate() {
    if (eng::Input::getKeyDown(eng::Key::R)) {
        // At the quarter-finals a reload also draws new opponents; at later stages it shows the
        // stored bracket again.
        eng::SceneManager::reloadActiveScene();
    } else if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::SceneManager::loadScene("Menu-c#");
    } else if (eng::Input::getKeyDown(eng::Key::P)) {
        printTeams();
    } else if (torunamentLevel <= Final &&
               (eng::Input::getKeyDown(eng::Key::W) || eng::Input::getKeyDown(eng::Key::L))) {
        // If both keys go down in the same frame, W decides and the match counts as won. The
        // reload then runs screenStart again, which settles and shows the round just recorded.
        recordPlayerMatch(eng::Input::getKeyDown(eng::Key::W));
        eng::SceneManager::reloadActiveScene();
    }
}
