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

using eng::GameObject;
using eng::Vec3;
using scenekit::rgb;

namespace scenes {
namespace {

constexpr eng::Vec4 kWhite = rgb(255, 255, 255);
constexpr eng::Vec4 kPanel = rgb(20, 28, 40, 0.92f);
constexpr eng::Vec4 kButton = rgb(38, 120, 200);

void buildCamera() {
    auto* cameraObject = scenekit::object("Main Camera", "MainCamera", pitch::cameraPosition);
    auto* camera = cameraObject->addComponent<eng::Camera>();
    camera->fieldOfView = pitch::cameraFieldOfView;
    camera->clearColour = {0.05f, 0.09f, 0.06f, 1};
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
    const float z = -3;
    ResultScreen screen{};
    screen.gameStatusPlane = scenekit::quad("GameStatusPlane", {0, 0, z}, {16, 10, 1}, kPanel);
    auto* panel = screen.gameStatusPlane;
    screen.statusTextureObject = scenekit::object("StatusTexture", "Untagged", {0, 0.22f, -0.01f}, panel);
    // the panel is 16 x 10 world units: undo its stretch so the letters keep their shape
    auto* statusText = scenekit::text("StatusText", {0, 0, 0}, 0.18f, kWhite, "",
                                      eng::TextAnchor::MiddleCenter, screen.statusTextureObject);
    statusText->transform().setLocalScale({10.0f / 16.0f, 1, 1});
    statusText->getComponent<eng::TextMesh>()->bold = true;
    auto panelButton = [panel](const std::string& name, float x, float y, const std::string& label) {
        // children of the panel: positions and sizes in the panel's unit square
        auto* created = scenekit::button(name, {x, y, -0.02f}, {0.2f, 0.1f, 1}, kButton, label, panel);
        return created;
    };
    screen.restartBtn = panelButton("RestartBtn", -0.3f, -0.3f, "Restart");
    screen.menuBtn = panelButton("MenuBtn", 0.0f, -0.3f, "Menu");
    screen.summaryBtn = panelButton("SummaryBtn", 0.3f, -0.3f, "Summary");
    screen.teamUpgradeButtonUI = panelButton("TeamUpgradeButton", 0.3f, -0.42f, "Upgrade");
    screen.rematchBtn = panelButton("RematchBtn", -0.3f, -0.42f, "Rematch");
    screen.newOnlineMatchBtn = panelButton("newOnlineMatchBtn", 0.0f, -0.42f, "New match");
    screen.penaltyBtn = panelButton("PenaltyBtn", 0.0f, -0.18f, "Penalties");
    screen.continueTournamentBtn =
        scenekit::button("ContinueTournamentBtn", {0, -4.2f, z - 0.1f}, {3.5f, 1, 1}, kButton, "Continue");
    screen.disconnectedPlane = scenekit::quad("DisconnectedPlane", {0, 0, z - 0.2f}, {14, 6, 1}, kPanel);
    scenekit::text("DisconnectedText", {0, 0.15f, -0.01f}, 0.12f, kWhite, "Connection lost",
                   eng::TextAnchor::MiddleCenter, screen.disconnectedPlane);
    scenekit::button("DisconnectionMenuBtn", {0, -0.25f, -0.02f}, {0.25f, 0.16f, 1}, kButton, "Menu",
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
    auto* word = scenekit::text("GoalPlane-Text", {0, 0, 0}, 2.6f, rgb(255, 214, 80), "GOAL!",
                                eng::TextAnchor::MiddleCenter, face);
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

    auto* tutorial =
        scenekit::text("TutorialObject", {0, -3, -2}, 0.6f, kWhite, "Drag back from a unit and let go");
    auto* p1Formation =
        scenekit::button("P1-newFormationButton", {-12.6f, pitch::touchTop + 1.05f, pitch::hudDepth},
                         {2.2f, 0.9f, 1}, kButton, "Formation");
    auto* p2Formation =
        scenekit::button("P2-newFormationButton", {12.6f, pitch::touchTop + 1.05f, pitch::hudDepth},
                         {2.2f, 0.9f, 1}, kButton, "Formation");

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
    controller->statusModes = {{"YOU WIN!", rgb(255, 214, 80)},
                               {"YOU LOSE", rgb(255, 120, 110)},
                               {"PLAYER 1 WINS!", rgb(120, 200, 255)},
                               {"PLAYER 2 WINS!", rgb(255, 140, 120)},
                               {"DRAW", kWhite}};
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
