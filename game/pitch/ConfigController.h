#pragma once

#include "engine/render/Renderer.h"
#include "game/shell/TapScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class AudioClip;
class Collider;
class GameObject;
class TextMesh;
} // namespace eng

// The match set-up screen: each side's team (browsed by category), formation, the duration and the
// stadium; locks on what is not owned lead to the shops, and the start button stays off while any
// lock shows. Starting writes the choices to the preference store and moves on for the mode.
class ConfigController : public TapScreen {
  public:
    enum class Side { One, Two };

    int isOnlineMode = 0;
    eng::GameObject* startButton = nullptr;
    eng::GameObject* loadingPlane = nullptr;
    int isTournamentMode = 0;
    eng::GameObject* p1TeamSel = nullptr;
    eng::GameObject* p1FormationSel = nullptr;
    eng::GameObject* p1CategorySel = nullptr;
    eng::GameObject* p1LabelText = nullptr;
    eng::GameObject* p2TeamSel = nullptr;
    eng::GameObject* p2FormationSel = nullptr;
    eng::GameObject* p2CategorySel = nullptr;
    eng::GameObject* timeSel = nullptr;
    eng::GameObject* fieldSelecion = nullptr;
    int barScaleDivider = 10;
    std::shared_ptr<eng::AudioClip> tapSfx;
    std::vector<eng::Material> availableTeams; // flag picture by team id
    std::vector<std::string> availableTimes;   // duration labels by duration index
    eng::GameObject* p1Team = nullptr;
    eng::GameObject* p1TeamLock = nullptr;
    eng::GameObject* p1FormationLock = nullptr;
    eng::GameObject* p1PowerBar = nullptr;
    eng::GameObject* p1TimeBar = nullptr;
    eng::GameObject* p1AimBar = nullptr;
    eng::GameObject* p2Team = nullptr;
    eng::GameObject* p2TeamLock = nullptr;
    eng::GameObject* p2FormationLock = nullptr;
    eng::GameObject* p2PowerBar = nullptr;
    eng::GameObject* p2TimeBar = nullptr;
    eng::GameObject* p2AimBar = nullptr;
    eng::TextMesh* p1FormationLabel = nullptr;
    eng::TextMesh* p2FormationLabel = nullptr;
    eng::TextMesh* gameTimeLabel = nullptr;
    std::vector<eng::Material> availableSoccerFields; // stadium picture by stadium id
    eng::GameObject* soccerFieldUI = nullptr;
    eng::GameObject* soccerFieldLock = nullptr;
    int p1FormationCounter = 0;
    int p1TeamCounter = 0; // positions in the category's list
    int p2FormationCounter = 0;
    int p2TeamCounter = 0;
    int timeCounter = 0;
    int soccerFieldCounter = 0;
    eng::GameObject* adManager = nullptr;
    static inline int p1CategoryID = 0;
    static inline int p2CategoryID = 0;
    std::vector<int> p1TeamsOfSelectedCategory;
    std::vector<int> p2TeamsOfSelectedCategory;
    eng::TextMesh* p1CategoryLabel = nullptr;
    eng::TextMesh* p2CategoryLabel = nullptr;

    ConfigController() : TapScreen(tapstyles::ConfigController) {}
    void awake() override;

    // The entry at `position`; a position outside the list gives its first entry.
    static int getTeamIdFromCategory(int position, const std::vector<int>& list);
    void checkTeamLockState(eng::GameObject* lock, int teamId);
    void checkFormationLockState(eng::GameObject* lock, int formationId);
    void checkStadiumLockState(int stadiumId);
    void updateP1Config() { updateConfig(Side::One); }
    void updateP2Config() { updateConfig(Side::Two); }
    int teamId(Side side);
    bool startEnabled() const;

  private:
    // One side's fields, so both sides share the code that reads and writes them.
    struct SideFields {
        const char* logName;
        eng::GameObject*& teamSel;
        eng::GameObject*& team;
        eng::GameObject*& teamLock;
        eng::GameObject*& formationLock;
        eng::GameObject*& powerBar;
        eng::GameObject*& timeBar;
        eng::GameObject*& aimBar;
        eng::TextMesh*& formationLabel;
        eng::TextMesh*& categoryLabel;
        int& formationCounter;
        int& teamCounter;
        int& categoryId;
        std::vector<int>& teams;
    };
    SideFields fields(Side side);

    void screenStart() override;
    void screenUpdate() override;
    void buildCategoryList(Side side);
    void updateConfig(Side side);
    void singleTeamLayout();
    void stepTeam(Side side, int step);
    void stepFormation(Side side, int step);
    void stepCategory(Side side, int step);
    void showDuration();
    void showStadium();
    void startMatch();
    void setStartButton(bool enabled);
    eng::Routine pressLater(eng::GameObject* picture);
    eng::Routine loadAfterStart();
    void requestBanner();

    bool startShownEnabled_ = true;
    eng::Collider* startCollider_ = nullptr;
};
