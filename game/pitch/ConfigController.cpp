/*
 * Runs the set-up screen where teams, formations, match length and stadium are picked before a
 * match. Button handlers step a counter and refresh what depends on it, including the lock shown
 * over an item that is not owned. The screen's update turns the start button on or off from those
 * locks. Starting writes the choices to the preference store and, after a short delay, loads the
 * scene that fits the mode. A team counter is a position in the list of the selected category, so
 * teamId has to translate it before it is used as a team id.
 */
#include "game/pitch/ConfigController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/pitch/FormationManager.h"
#include "game/pitch/StadiumManager.h"
#include "game/progression/CategoryManager.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/TeamsManager.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/Fader.h"

using eng::GameObject;
using eng::PlayerPrefs;

namespace {

constexpr float kSceneDelay = 0.5f;
constexpr float kFlagPressDelay = 0.07f;

// Steps a counter and wraps it over 0..count-1.
int wrapped(int value, int count) {
    // Made for steps of one: with a count of 3, the value 3 becomes 0 and -1 becomes 2. A larger
    // overshoot also lands on an end of the range instead of being carried round. An empty list
    // gives 0, which is not a valid index, so readers still check the size.
    if (count <= 0) {
        return 0;
    }
    if (value > count - 1) {
        return 0;
    }
    if (value < 0) {
        return count - 1;
    }
    return value;
}

// A lock that is not set counts as not shown, so it does not hold back the start button.
bool shows(const GameObject* lock) {
    return lock && lock->activeSelf();
}

// Only the x scale carries the value; y and z keep what the scene gave them.
void setBar(GameObject* bar, float x) {
    if (bar) {
        eng::Vec3 scale = bar->transform().localScale();
        bar->transform().setLocalScale({x, scale.y, scale.z});
    }
}

// Goes down through the children so that labels and icons below the object fade with it.
void setAlpha(GameObject& object, float alpha) {
    for (auto* renderer : object.getComponents<eng::Renderer>()) {
        renderer->material.colour.w = alpha;
    }
    for (auto* child : object.transform().children()) {
        setAlpha(child->gameObject(), alpha);
    }
}

// An index outside the list leaves the present picture in place.
void showPicture(GameObject* picture, const std::vector<eng::Material>& pictures, int index) {
    if (!picture || index < 0 || static_cast<size_t>(index) >= pictures.size()) {
        return;
    }
    if (auto* renderer = picture->getComponent<eng::MeshRenderer>()) {
        renderer->material = pictures[static_cast<size_t>(index)];
    }
}

} // namespace

// Gathers one side's members so that the code below is written once for both players. stepTeam
// changes the counter through one bundle and updateConfig reads it through another, so counters,
// category and team list must refer to the members and not be copies. The initialisers go by
// position: their order has to match SideFields, and a new field belongs in both lists.
ConfigController::SideFields ConfigController::fields(Side side) {
    if (side == Side::One) {
        return {"P1",
                p1TeamSel,
                p1Team,
                p1TeamLock,
                p1FormationLock,
                p1PowerBar,
                p1TimeBar,
                p1AimBar,
                p1FormationLabel,
                p1CategoryLabel,
                p1FormationCounter,
                p1TeamCounter,
                p1CategoryID,
                p1TeamsOfSelectedCategory};
    }
    return {"P2",
            p2TeamSel,
            p2Team,
            p2TeamLock,
            p2FormationLock,
            p2PowerBar,
            p2TimeBar,
            p2AimBar,
            p2FormationLabel,
            p2CategoryLabel,
            p2FormationCounter,
            p2TeamCounter,
            p2CategoryID,
            p2TeamsOfSelectedCategory};
}

void ConfigController::awake() {
    // Wraps an action with the tap sound and a delay, so the registrations below differ just in
    // name, delay and action.
    auto button = [this](float delay, std::function<void()> action) {
        return TapButton{.sound = tapSfx, .delay = delay, .action = std::move(action)};
    };
    // The step buttons use the lower-case prefix and the locks the upper-case one, for example
    // "p1-TBL" but "P1-TeamLock". The handlers capture side by value because the loop variable is
    // gone by the time they run.
    for (Side side : {Side::One, Side::Two}) {
        const std::string p = side == Side::One ? "p1" : "p2";
        const std::string P = side == Side::One ? "P1" : "P2";
        onButton(p + "-TBL", button(0, [this, side] { stepTeam(side, -1); }));
        onButton(p + "-TBR", button(0, [this, side] { stepTeam(side, 1); }));
        onButton(p + "-FBL", button(0, [this, side] { stepFormation(side, -1); }));
        onButton(p + "-FBR", button(0, [this, side] { stepFormation(side, 1); }));
        onButton(p + "-LBL", button(0, [this, side] { stepCategory(side, -1); }));
        onButton(p + "-LBR", button(0, [this, side] { stepCategory(side, 1); }));
        onButton(P + "-TeamLock", button(kSceneDelay, [] { eng::SceneManager::loadScene("ShopTeam-c#"); }));
        onButton(P + "-FormationLock",
                 button(kSceneDelay, [] { eng::SceneManager::loadScene("ShopFormation-c#"); }));
    }
    onButton("durationBtnLeft", button(0, [this] {
                 timeCounter = wrapped(timeCounter - 1, static_cast<int>(availableTimes.size()));
                 showDuration();
             }));
    onButton("durationBtnRight", button(0, [this] {
                 timeCounter = wrapped(timeCounter + 1, static_cast<int>(availableTimes.size()));
                 showDuration();
             }));
    onButton("FieldBtnLeft", button(0, [this] {
                 soccerFieldCounter =
                     wrapped(soccerFieldCounter - 1, static_cast<int>(availableSoccerFields.size()));
                 showStadium();
             }));
    onButton("FieldBtnRight", button(0, [this] {
                 soccerFieldCounter =
                     wrapped(soccerFieldCounter + 1, static_cast<int>(availableSoccerFields.size()));
                 showStadium();
             }));
    onButton("StadiumLock", button(kSceneDelay, [] { eng::SceneManager::loadScene("ShopStadium-c#"); }));
    onButton("Btn-Back", button(kSceneDelay, [] { eng::SceneManager::loadScene("Menu-c#"); }));
    // No delay here, because startMatch covers the screen at once and loadAfterStart does the
    // waiting.
    onButton("Btn-Start", button(0, [this] { startMatch(); }));
}

// Given the list {3, 7, 9}, position 1 yields team 7 and position 5 falls back to team 3. An empty
// list yields team 0.
int ConfigController::getTeamIdFromCategory(int position, const std::vector<int>& list) {
    if (list.empty()) {
        return 0;
    }
    if (position < 0 || static_cast<size_t>(position) >= list.size()) {
        return list.front();
    }
    return list[static_cast<size_t>(position)];
}

int ConfigController::teamId(Side side) {
    SideFields f = fields(side);
    return getTeamIdFromCategory(f.teamCounter, f.teams);
}

// A team's index in availableTeams is its id. If teams 2 and 5 belong to the category, the list
// becomes {2, 5} and counter 0 stands for team 2.
void ConfigController::buildCategoryList(Side side) {
    SideFields f = fields(side);
    f.teams.clear();
    for (int id = 0; id < static_cast<int>(availableTeams.size()); ++id) {
        if (TeamsManager::getTeamCategoryId(id) == f.categoryId) {
            f.teams.push_back(id);
        }
    }
    eng::Log::info(eng::cat(f.logName, " Category id: ", f.categoryId));
    // The old position belonged to the previous list and could lie beyond the end of the new one.
    f.teamCounter = 0;
}

void ConfigController::screenStart() {
    // Time scale and physics step are global settings, so the screen sets its own instead of
    // keeping what the scene before it used.
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    adManager = GameObject::findWithTag("GoogleMobileAds");
    p1CategoryID = 0;
    p2CategoryID = 0;
    // Both lists must exist before the updates below, which look up team ids in them.
    buildCategoryList(Side::One);
    buildCategoryList(Side::Two);
    setActive(loadingPlane, false);
    showDuration();
    showStadium();

    // Kept in members because loadAfterStart picks the next scene by them.
    isTournamentMode = PlayerPrefs::getInt(prefkeys::IsTournament);
    isOnlineMode = PlayerPrefs::getInt(prefkeys::IsOnline);
    if (isTournamentMode == 1 || isOnlineMode == 1) {
        if (isTournamentMode == 1 && PlayerPrefs::getInt(prefkeys::TorunamentLevel) > 0) {
            // a tournament under way keeps its teams: straight back to the bracket
            eng::SceneManager::loadScene("Tournament-c#");
            return;
        }
        singleTeamLayout();
        if (auto* text = p1LabelText ? p1LabelText->getComponent<eng::TextMesh>() : nullptr) {
            text->text = "Select your team";
        }
    }
    updateP1Config();

    // never the first team of the category, which player 1 starts on
    int last = static_cast<int>(p2TeamsOfSelectedCategory.size()) - 1;
    // The draw is a position in the category list. With five teams, last is 4 and the draw starts
    // at 1. With one team or none there is no other to pick, so the counter stays 0.
    p2TeamCounter = last >= 1 ? eng::Random::range(1, last) : 0;
    eng::Log::info(eng::cat("P2/AI team random ID: ", p2TeamCounter));
    updateP2Config();

    // Reads the mode separately from the tournament and online flags above. When both conditions
    // hold, the layout is applied twice with the same result, since it sets fixed positions.
    if (PlayerPrefs::getInt(prefkeys::GameMode) == 0 && PlayerPrefs::getInt(prefkeys::IsPenalty) == 0) {
        singleTeamLayout();
    }
}

// Hides player 2's selectors, the duration and the stadium, then spreads player 1's three
// selectors over the free space. The hidden counters keep their values, and startMatch stores them
// like visible ones.
void ConfigController::singleTeamLayout() {
    for (auto* hidden : {p2TeamSel, p2FormationSel, p2CategorySel, timeSel, fieldSelecion}) {
        setActive(hidden, false);
    }
    if (p1TeamSel) {
        p1TeamSel->transform().setLocalPosition({0, 5.5f, -1});
    }
    if (p1FormationSel) {
        p1FormationSel->transform().setLocalPosition({0, -6.4f, -1});
    }
    if (p1CategorySel) {
        p1CategorySel->transform().setLocalPosition({0, 0.1f, -1});
    }
}

// Redraws what depends on a side's team, category and formation; call it after changing the team
// or category counter. It reads the counters and does not change them.
void ConfigController::updateConfig(Side side) {
    SideFields f = fields(side);
    int id = teamId(side);
    showPicture(f.team, availableTeams, id);
    if (f.categoryLabel) {
        f.categoryLabel->text = CategoryManager::getCategoryName(f.categoryId);
    }
    if (f.formationLabel) {
        f.formationLabel->text = FormationManager::getFormationString(f.formationCounter);
    }
    eng::Vec4 skills = TeamsManager::getTeamSettings(id);
    const auto divider = static_cast<float>(barScaleDivider);
    // A skill equal to barScaleDivider gives an x scale of 1, and half of it gives 0.5.
    setBar(f.powerBar, skills.x / divider);
    setBar(f.timeBar, skills.y / divider);
    setBar(f.aimBar, skills.z / divider);
    checkTeamLockState(f.teamLock, id);
    checkFormationLockState(f.formationLock, f.formationCounter);
}

namespace {

// Logs the check as the screen always has, and shows the lock unless the item is owned.
void showLock(GameObject* lock, const std::string& checkLog, bool ownedFromStart, bool bought,
              const char* boughtLog) {
    eng::Log::info(checkLog);
    if (bought) {
        eng::Log::info(boughtLog);
    }
    // Either kind of ownership hides the lock. This flag is also what startEnabled reads, so
    // showing a lock blocks the start as well.
    setActive(lock, !(ownedFromStart || bought));
}

// The name goes into the log text, which is built even when no lock object is set.
std::string lockName(const GameObject* lock) {
    return lock ? lock->name() : std::string("Lock");
}

} // namespace

// The w part of the team settings is 1 for a team owned from the start; otherwise a stored
// purchase value of 1 unlocks it.
void ConfigController::checkTeamLockState(GameObject* lock, int id) {
    float owned = TeamsManager::getTeamSettings(id).w;
    showLock(lock, eng::cat(lockName(lock), " (", id, ") state is: ", owned), owned == 1,
             PlayerPrefs::getInt(prefkeys::shopTeam(id)) == 1, "Player has already purchased this team!");
}

// Formations keep the owned mark in y, unlike teams, which keep it in w.
void ConfigController::checkFormationLockState(GameObject* lock, int formationId) {
    float owned = FormationManager::getFormationInfo(formationId).y;
    showLock(lock, eng::cat(lockName(lock), " (", formationId, ") state is: ", owned), owned == 1,
             PlayerPrefs::getInt(prefkeys::shopFormation(formationId)) == 1,
             "Player has already purchased this formation!");
}

// Stadiums keep the owned mark in x. There is one lock for both players, so it is not passed in.
void ConfigController::checkStadiumLockState(int stadiumId) {
    float owned = StadiumManager::getStadiumSettings(stadiumId).x;
    showLock(soccerFieldLock, eng::cat("Stadium (", stadiumId, ") state is: ", owned), owned == 1,
             PlayerPrefs::getInt(prefkeys::shopStadium(stadiumId)) == 1,
             "Player has already purchased this stadium!");
}

// With three teams, a step of 1 from position 2 goes to 0 and a step of -1 from 0 goes to 2. The
// list holds the teams of the chosen category, so stepping stays inside it.
void ConfigController::stepTeam(Side side, int step) {
    SideFields f = fields(side);
    f.teamCounter = wrapped(f.teamCounter + step, static_cast<int>(f.teams.size()));
    updateConfig(side);
    startRoutine(pressLater(f.team));
}

// Lets the new flag show for a moment before the press animation runs on it. The animation is
// awaited, so this routine lasts until it has finished.
eng::Routine ConfigController::pressLater(GameObject* picture) {
    co_await eng::waitSeconds(kFlagPressDelay);
    if (picture) {
        co_await animateButton(picture);
    }
}

// The formation affects neither the flag nor the skill bars, so its label and lock are refreshed
// here without a full updateConfig.
void ConfigController::stepFormation(Side side, int step) {
    SideFields f = fields(side);
    f.formationCounter = wrapped(f.formationCounter + step, FormationManager::formations);
    if (f.formationLabel) {
        f.formationLabel->text = FormationManager::getFormationString(f.formationCounter);
    }
    checkFormationLockState(f.formationLock, f.formationCounter);
}

void ConfigController::stepCategory(Side side, int step) {
    SideFields f = fields(side);
    f.categoryId = wrapped(f.categoryId + step, CategoryManager::availableCategories);
    // Rebuilding comes before the redraw: it puts the team counter back to 0, so the screen shows
    // the first team of the new category.
    buildCategoryList(side);
    updateConfig(side);
}

// An index outside the list leaves the label unchanged.
void ConfigController::showDuration() {
    if (gameTimeLabel && timeCounter >= 0 && static_cast<size_t>(timeCounter) < availableTimes.size()) {
        gameTimeLabel->text = availableTimes[static_cast<size_t>(timeCounter)];
    }
}

void ConfigController::showStadium() {
    showPicture(soccerFieldUI, availableSoccerFields, soccerFieldCounter);
    // The lock follows the counter even when the picture could not be changed.
    checkStadiumLockState(soccerFieldCounter);
}

bool ConfigController::startEnabled() const {
    // a lock counts even when its selector group is hidden
    return !(shows(p1TeamLock) || shows(p2TeamLock) || shows(p1FormationLock) || shows(p2FormationLock) ||
             shows(soccerFieldLock));
}

void ConfigController::screenUpdate() {
    if (eng::Input::getKeyDown(eng::Key::Escape)) {
        eng::SceneManager::loadScene("Menu-c#");
    }
    // Checked on each update, so the button follows the locks without the step handlers having to
    // touch it.
    setStartButton(startEnabled());
}

void ConfigController::setStartButton(bool enabled) {
    if (!startButton) {
        return;
    }
    // The collider is looked up once and kept. If none is found, the search is repeated on the
    // next call.
    if (!startCollider_) {
        startCollider_ = startButton->getComponent<eng::Collider>();
    }
    if (startCollider_) {
        startCollider_->enabled = enabled;
    }
    // The fade walks the whole button tree, so it runs when the state changes and not on each
    // update. The collider above is set each time.
    if (enabled != startShownEnabled_) {
        startShownEnabled_ = enabled;
        setAlpha(*startButton, enabled ? 1.0f : 0.3f);
    }
}

// The choices are written before the routine starts, so they are in the store when the next scene
// loads. Teams are stored as ids, while match length and stadium are stored as positions in this
// screen's lists.
void ConfigController::startMatch() {
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->ShowInterstitial();
    }
    Fader::cover(loadingPlane);
    PlayerPrefs::setInt(prefkeys::PlayerFormation, p1FormationCounter);
    PlayerPrefs::setInt(prefkeys::PlayerFlag, teamId(Side::One));
    // Player 2's formation and team are stored under both the Player2 and the Opponent keys, so
    // the two sets must be kept equal when this changes.
    PlayerPrefs::setInt(prefkeys::Player2Formation, p2FormationCounter);
    PlayerPrefs::setInt(prefkeys::OpponentFormation, p2FormationCounter);
    PlayerPrefs::setInt(prefkeys::Player2Flag, teamId(Side::Two));
    PlayerPrefs::setInt(prefkeys::OpponentFlag, teamId(Side::Two));
    PlayerPrefs::setInt(prefkeys::GameTime, timeCounter);
    PlayerPrefs::setInt(prefkeys::GameStadium, soccerFieldCounter);
    startRoutine(loadAfterStart());
}

void ConfigController::requestBanner() {
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->RequestBanner();
    }
}

eng::Routine ConfigController::loadAfterStart() {
    co_await eng::waitSeconds(kSceneDelay);
    // The order decides when several settings are on: tournament comes before online, and both
    // come before GameMode. The first two were read in screenStart, while GameMode is read here.
    if (isTournamentMode == 1) {
        eng::SceneManager::loadScene("Tournament-c#");
    } else if (isOnlineMode == 1) {
        eng::SceneManager::loadScene("Login-c#");
        requestBanner();
    } else if (PlayerPrefs::getInt(prefkeys::GameMode) == 1) {
        eng::SceneManager::loadScene("Game-c#");
    } else if (PlayerPrefs::getInt(prefkeys::GameMode) == 0) {
        // In mode 0, the crazy variant goes straight to the game without a banner; otherwise
        // league selection comes first and a banner is requested.
        const bool crazy = PlayerPrefs::getInt(prefkeys::IsCrazyMode) == 1;
        eng::SceneManager::loadScene(crazy ? "Game-c#" : "LeagueSelection");
        if (!crazy) {
            requestBanner();
        }
    }
    // any other mode stays on the screen
}
