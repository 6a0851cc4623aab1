#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/render/Renderer.h"
#include "game/shell/TapScreen.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {
class GameObject;
}

// The tournament bracket screen: eight teams, three knock-out rounds. The bracket lives only in
// the preference store; each visit rebuilds it from there, settles the round just played (the
// player's match and coin tosses for the others) and starts the player's next match.
class TournamentManager : public TapScreen {
  public:
    enum Stage { QuarterFinals = 0, SemiFinals = 1, Final = 2, Champion = 3 };
    static constexpr int cupPrize = 5000;

    static inline int torunamentLevel = 0;

    std::vector<eng::Material> availableFlags; // by team id
    std::array<eng::GameObject*, 8> LevelATeams{};
    std::array<eng::GameObject*, 4> LevelBTeams{};
    std::array<eng::GameObject*, 2> LevelCTeams{};
    std::array<eng::GameObject*, 1> LevelDTeams{};
    eng::GameObject* btnStart = nullptr;
    eng::GameObject* btnStartText = nullptr;
    eng::GameObject* btnExit = nullptr;
    eng::GameObject* cup = nullptr; // shown with the champion
    std::shared_ptr<eng::AudioClip> tapSfx;

    TournamentManager() : TapScreen(tapstyles::TournamentManager) {}
    void awake() override;

    // --- the bracket's rules, on the preference store ---
    // The seven teams drawn against the player: ids 0..7 without the player's (7 dropped when the
    // player's team is not among them), shuffled.
    static std::vector<int> levelACandidates(int playerFlag);
    // Swaps each item from the last down to the second with one drawn from those before it.
    static void shuffle(std::vector<int>& items);
    // A new bracket: slot 0 the player, slots 1..7 the drawn teams; written to "TournamentTeams" + slot.
    static std::array<int, 8> setUpLevelA();
    // The quarter-finals' winners, settled once (the player's result, coin tosses for the rest) and stored.
    static std::array<int, 4> settleLevelA();
    // The semi-finals' winners, likewise.
    static std::array<int, 2> settleLevelB();
    static void resetTournamentSettings();
    static void printTeams();
    // What W and L do: record the player's match as the match scene would.
    static void recordPlayerMatch(bool won);

  private:
    void screenStart() override;
    void screenUpdate() override;
    void showLevelA();
    // Each level shows the ones before it; `withButton` sets the start button for this stage.
    void showLevelB(bool withButton);
    void showLevelC(bool withButton);
    void roundButtons();
    void showLevelD();
    void showFlag(eng::GameObject* slot, int teamId, bool visible = true);
    void setStartText(const char* key);
    void startTapped();
    void exitTapped();
    void showInterstitial();
};
