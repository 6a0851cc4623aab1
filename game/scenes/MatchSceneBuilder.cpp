#include "game/scenes/MatchSceneBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"
#include "game/scenes/AimingBuilder.h"
#include "game/scenes/BallBuilder.h"
#include "game/scenes/CommentatorBuilder.h"
#include "game/scenes/DressingBuilder.h"
#include "game/scenes/PausePanelBuilder.h"
#include "game/scenes/PitchBuilder.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/TeamBuilder.h"
#include "game/scenes/WeatherBuilder.h"
#include "game/shell/ButtonRow.h"
#include "game/shell/CameraResolutionManager.h"

using eng::GameObject;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

constexpr eng::Vec4 kWhite = rgb(255, 255, 255);
constexpr eng::Vec4 kButton = rgb(38, 120, 200);

void buildCamera() {
    auto* cameraObject = scenekit::object("Main Camera", "MainCamera", pitch::cameraPosition);
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->fieldOfView = pitch::cameraFieldOfView;
    camera->clearColour = {0.05f, 0.09f, 0.06f, 1};
    // a 4:3 or 3:2 window would cut off the goals: the camera widens its view there
    cameraObject->addComponent<CameraResolutionManager>();
}

// A bar that shrinks towards its pivot as its x scale falls from 1 to 0.
GameObject* timeBar(const std::string& name, Vec3 pivot, float direction, eng::Vec4 colour) {
    constexpr float length = 6, height = 0.35f;
    scenekit::quad(name + "-Frame", pivot + Vec3{direction * length / 2, 0, 0.01f},
                   {length + 0.12f, height + 0.12f, 1}, rgb(0, 0, 0, 0.6f));
    auto* bar = scenekit::object(name, "Untagged", pivot);
    scenekit::quad(name + "-Fill", {direction * 0.5f * length, 0, 0}, {length, height, 1}, colour, bar);
    bar->transform().setLocalScale({1, 1, 1});
    return bar;
}

struct Hud {
    GameObject* p1TimeBar;
    GameObject* p2TimeBar;
    GameObject* timeText;
    GameObject* playerGoalsText;
    GameObject* opponentGoalsText;
    GameObject* playerOneName;
    GameObject* playerTwoName;
    GameObject* ruleText;
    GameObject* pauseButton;
};

Hud buildHud() {
    const float top = pitch::touchTop + 1.05f;
    const float z = pitch::hudDepth;
    Hud hud{};
    scenekit::quad("ScoreBoard", {0, top, z + 0.02f}, {11, 1.5f, 1}, rgb(10, 14, 20, 0.8f));
    hud.timeText = scenekit::text("TimeText", {0, top, z}, 0.9f, kWhite, "00 : 00");
    hud.playerGoalsText = scenekit::text("PlayerGoalsText", {-3.2f, top, z}, 1.0f, rgb(255, 214, 80), "0");
    hud.opponentGoalsText = scenekit::text("OpponentGoalsText", {3.2f, top, z}, 1.0f, rgb(255, 214, 80), "0");
    hud.playerOneName = scenekit::text("PlayerOneName", {-5.2f, top + 0.25f, z}, 0.55f, kWhite, "",
                                       eng::TextAnchor::MiddleRight);
    hud.playerTwoName = scenekit::text("PlayerTwoName", {5.2f, top + 0.25f, z}, 0.55f, kWhite, "",
                                       eng::TextAnchor::MiddleLeft);
    hud.p1TimeBar = timeBar("P1-TimeBar", {-5.4f, top - 0.35f, z}, -1, rgb(80, 200, 255));
    hud.p2TimeBar = timeBar("P2-TimeBar", {5.4f, top - 0.35f, z}, 1, rgb(255, 110, 90));
    hud.ruleText = scenekit::text("RuleText", {0, pitch::touchBottom + 0.8f, z}, 0.5f, kWhite);
    hud.pauseButton = scenekit::button("PauseBtn", {-14.8f, top, z}, {1.3f, 1.1f, 1}, kButton, "II");
    return hud;
}

struct ResultScreen {
    GameObject* gameStatusPlane;
    GameObject* statusTextureObject;
    GameObject* disconnectedPlane;
    GameObject* continueTournamentBtn;
    GameObject* summaryBtn;
    GameObject* restartBtn;
    GameObject* rematchBtn;
    GameObject* newOnlineMatchBtn;
    GameObject* menuBtn;
    GameObject* penaltyBtn;
    GameObject* teamUpgradeButtonUI;
};

ResultScreen buildResultScreen() {
    namespace palette = screenkit::palette;
    const float z = -3;
    ResultScreen screen{};
    // the panel's own object is unscaled, so its buttons and texts are laid out in world units
    screen.gameStatusPlane = scenekit::object("GameStatusPlane", "Untagged", {0, 0, z});
    auto* panel = screen.gameStatusPlane;
    screenkit::card("GameStatusPlane", {0, 0, 0}, {16, 10, 1}, panel);
    screen.statusTextureObject = scenekit::object("StatusTexture", "Untagged", {0, 2.2f, -0.01f}, panel);
    auto* statusText = scenekit::text("StatusText", {0, 0, 0}, 1.8f, kWhite, "",
                                      eng::TextAnchor::MiddleCenter, screen.statusTextureObject);
    statusText->getComponent<eng::TextMesh>()->bold = true;
    auto panelButton = [panel](const std::string& name, const std::string& label, const char* key,
                               eng::Vec4 colour = palette::neutral) {
        return screenkit::button(
            {.name = name, .size = {3.5f, 1.15f, 1}, .colour = colour, .label = label, .labelKey = key},
            panel);
    };
    screen.restartBtn = panelButton("RestartBtn", "Restart", "LANG_GAME_BTN_RESTART");
    screen.menuBtn = panelButton("MenuBtn", "Menu", "LANG_GAME_BTN_MENU", palette::stop);
    screen.summaryBtn = panelButton("SummaryBtn", "Summary", "LANG_GAME_BTN_SUMMARY", palette::go);
    screen.teamUpgradeButtonUI = panelButton("TeamUpgradeButton", "Upgrade", "LANG_UPGRADE", palette::go);
    screen.penaltyBtn = panelButton("PenaltyBtn", "Penalty Kicks", "LANG_PENALTYKICKS", palette::go);
    screen.rematchBtn = panelButton("RematchBtn", "Rematch", "LANG_GAME_BTN_REMATCH", palette::go);
    screen.newOnlineMatchBtn = panelButton("newOnlineMatchBtn", "New match", "LANG_GAME_BTN_NEWMATCH");
    // whichever buttons the end of the match shows stand in one centred row (two when many)
    auto* row = panel->addComponent<ButtonRow>();
    row->buttons = {screen.restartBtn, screen.menuBtn,    screen.summaryBtn,       screen.teamUpgradeButtonUI,
                    screen.penaltyBtn, screen.rematchBtn, screen.newOnlineMatchBtn};
    row->firstRow = {0, -2.3f, -0.02f};
    row->spacing = 3.8f;
    row->rowStep = 1.45f;
    screen.continueTournamentBtn = screenkit::button({.name = "ContinueTournamentBtn",
                                                      .position = {0, -6.3f, z - 0.1f},
                                                      .size = {7.5f, 1.3f, 1},
                                                      .colour = palette::go,
                                                      .label = "Continue Tournament",
                                                      .labelKey = "LANG_GAME_BTN_CONTOUR"});
    screen.disconnectedPlane = scenekit::object("DisconnectedPlane", "Untagged", {0, 0, z - 0.2f});
    screenkit::card("DisconnectedPlane", {0, 0, 0}, {14, 6, 1}, screen.disconnectedPlane);
    screenkit::label("DisconnectedText", {0, 0.9f, -0.01f}, 1.2f, "Connection lost",
                     "LANG_GAME_CONNECTION_LOST", palette::title, eng::TextAnchor::MiddleCenter,
                     screen.disconnectedPlane);
    screenkit::button({.name = "DisconnectionMenuBtn",
                       .position = {0, -1.3f, -0.02f},
                       .size = {4, 1.3f, 1},
                       .colour = palette::stop,
                       .label = "Menu",
                       .labelKey = "LANG_GAME_BTN_MENU"},
                      screen.disconnectedPlane);
    screen.disconnectedPlane->setActive(false);
    for (auto* hiddenUntilNeeded : {screen.rematchBtn, screen.newOnlineMatchBtn, screen.penaltyBtn}) {
        hiddenUntilNeeded->setActive(false);
    }
    return screen;
}

// The banner that slides over the pitch after a goal. The match controller turns each copy 180
// degrees about y; its content is turned back so it reads from the camera.
GameObject* goalBanner() {
    auto* root = scenekit::object("GoalPlane", "Untagged", {0, 0, 0});
    auto* face = scenekit::object("GoalPlane-Face", "Untagged", {0, 0, 0}, root);
    face->transform().setLocalRotation(eng::Quat::angleAxis(180, {0, 1, 0}));
    scenekit::quad("GoalPlane-Band", {0, 0, 0.02f}, {40, 3.6f, 1}, rgb(15, 20, 30, 0.85f), face);
    scenekit::quad("GoalPlane-Stripe", {0, 1.9f, 0.01f}, {40, 0.2f, 1}, rgb(255, 200, 40), face);
    scenekit::quad("GoalPlane-Stripe", {0, -1.9f, 0.01f}, {40, 0.2f, 1}, rgb(255, 200, 40), face);
    auto* word = screenkit::label("GoalPlane-Text", {0, 0, 0}, 2.6f, "GOAL!", "LANG_GAME_GOAL",
                                  rgb(255, 214, 80), eng::TextAnchor::MiddleCenter, face);
    word->getComponent<eng::TextMesh>()->bold = true;
    return root;
}

std::vector<std::shared_ptr<eng::AudioClip>> clips(std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<eng::AudioClip>> loaded;
    for (const char* name : names) {
        if (auto clip = eng::AudioClip::load(name)) {
            loaded.push_back(std::move(clip));
        }
    }
    return loaded;
}

void buildMatch(bool penalty) {
    buildCamera();
    screenkit::languageManager();
    screenkit::musicPlayer();
    buildPitch();
    buildSun();
    Hud hud = buildHud();
    buildTeams();
    ResultScreen result = buildResultScreen();

    buildBall();
    buildCommentator();
    buildAimingGraphics();
    buildPausePanels(hud.pauseButton);
    buildWeather();
    buildFingerTutorial();

    // The first hint stands at the foot of the pitch, clear of the centre circle and of the units'
    // kick-off places, on a band of its own; the rule line (league rule, crazy mode) sits under it.
    auto* tutorial = scenekit::object("TutorialObject", "Untagged", {0, pitch::touchBottom + 1.9f, -2});
    scenekit::quad("TutorialObject-Band", {0, 0, 0.01f}, {13, 1.0f, 1}, rgb(10, 14, 20, 0.7f), tutorial);
    screenkit::label("TutorialObject-Text", {0, 0, 0}, 0.6f, "Drag back from a unit and let go",
                     "LANG_GAME_TUTORIAL", kWhite, eng::TextAnchor::MiddleCenter, tutorial);
    auto formationButton = [](const char* name, float x) {
        return screenkit::button({.name = name,
                                  .position = {x, pitch::touchTop + 1.05f, pitch::hudDepth},
                                  .size = {2.2f, 0.9f, 1},
                                  .colour = kButton,
                                  .label = "Formation",
                                  .labelKey = "LANG_GAME_BTN_FORMATION"});
    };
    auto* p1Formation = formationButton("P1-newFormationButton", -12.6f);
    auto* p2Formation = formationButton("P2-newFormationButton", 12.6f);

    auto* controllerObject = scenekit::object("GameController", "GameController", {0, 0, 0});
    controllerObject->addComponent<eng::AudioSource>();
    auto* controller = controllerObject->addComponent<GlobalGameManager>();
    controller->p1TimeBar = hud.p1TimeBar;
    controller->p2TimeBar = hud.p2TimeBar;
    controller->ruleTextHelperUI = hud.ruleText;
    controller->timeText = hud.timeText;
    controller->playerGoalsText = hud.playerGoalsText;
    controller->opponentGoalsText = hud.opponentGoalsText;
    controller->playerOneName = hud.playerOneName;
    controller->playerTwoName = hud.playerTwoName;
    controller->tutorialObject = tutorial;
    controller->goalPlane = goalBanner;
    controller->statusModes = {{"YOU WIN!", rgb(255, 214, 80), "LANG_GAME_STATUS_WIN"},
                               {"YOU LOSE", rgb(255, 120, 110), "LANG_GAME_STATUS_LOSE"},
                               {"PLAYER 1 WINS!", rgb(120, 200, 255), "LANG_GAME_STATUS_P1WINS"},
                               {"PLAYER 2 WINS!", rgb(255, 140, 120), "LANG_GAME_STATUS_P2WINS"},
                               {"DRAW", kWhite, "LANG_GAME_STATUS_DRAW"}};
    controller->p1FormationButton = p1Formation;
    controller->p2FormationButton = p2Formation;
    controller->gameStatusPlane = result.gameStatusPlane;
    controller->statusTextureObject = result.statusTextureObject;
    controller->disconnectedPlane = result.disconnectedPlane;
    controller->continueTournamentBtn = result.continueTournamentBtn;
    controller->summaryBtn = penalty ? nullptr : result.summaryBtn;
    controller->restartBtn = result.restartBtn;
    controller->rematchBtn = result.rematchBtn;
    controller->newOnlineMatchBtn = result.newOnlineMatchBtn;
    controller->menuBtn = result.menuBtn;
    controller->penaltyBtn = result.penaltyBtn;
    controller->teamUpgradeButtonUI = result.teamUpgradeButtonUI;
    controller->startWistle = eng::AudioClip::load("whistle_start");
    controller->finishWistle = eng::AudioClip::load("whistle_finish");
    controller->goalHappenedSfx = clips({"goal_cheer_1", "goal_cheer_2", "goal_cheer_3"});
    controller->crowdChants = clips({"crowd_chant_1", "crowd_chant_2", "crowd_chant_3", "crowd_chant_4"});
    if (penalty) {
        // the shoot-out has no summary panel
        result.summaryBtn->setActive(false);
    }
}

} // namespace

void buildGameScene() {
    buildMatch(false);
}
void buildPenaltyScene() {
    buildMatch(true);
}

} // namespace scenes
