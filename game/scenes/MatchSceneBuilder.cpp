/*
 * Assembles the playing scenes: a full match and a penalty shoot-out, both through buildMatch with
 * one flag. It makes the camera, pitch, sun, HUD, teams, panels and ball, then creates the
 * GameController object and copies into it the pointers that buildHud and buildResultScreen return
 * in their structs. Those builders must run before the wiring, and the pitch and teams before
 * buildShootOut, which finds goal triggers and units by tag. The shoot-out adds a
 * PenaltyController to the same object, swaps shot clocks for kick lights and shows its summary on
 * the result panel.
 */
#include "game/scenes/MatchSceneBuilder.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/match/GlobalGameManager.h"
#include "game/match/GoalKeeperController.h"
#include "game/match/PenaltyController.h"
#include "game/match/PenaltySummaryManager.h"
#include "game/online/OnlineAvatar.h"
#include "game/replay/ReplaySaver.h"
#include "game/scenes/AimingBuilder.h"
#include "game/scenes/BallBuilder.h"
#include "game/scenes/CommentatorBuilder.h"
#include "game/scenes/DressingBuilder.h"
#include "game/scenes/PausePanelBuilder.h"
#include "game/scenes/PitchBuilder.h"
#include "game/scenes/PitchLayout.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenKit.h"
#include "game/scenes/ScreenPictures.h"
#include "game/scenes/SummaryPanelBuilder.h"
#include "game/scenes/TeamBuilder.h"
#include "game/scenes/WeatherBuilder.h"
#include "game/shell/ButtonRow.h"
#include "game/shell/CameraResolutionManager.h"
#include "game/shell/LanguageManager.h"

#include <array>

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
    // The frame is not a child of the bar, so it keeps its full length while the bar shrinks. It
    // is 0.06 larger on each side.
    scenekit::quad(name + "-Frame", pivot + Vec3{direction * length / 2, 0, 0.01f},
                   {length + 0.12f, height + 0.12f, 1}, rgb(0, 0, 0, 0.6f));
    auto* bar = scenekit::object(name, "Untagged", pivot);
    // The fill is set half its length to one side, so its inner end lies on the pivot. For player
    // 1 (pivot -5.4, direction -1) it runs from -11.4 to -5.4; at x scale 0.5 it runs from -8.4 to
    // -5.4.
    scenekit::quad(name + "-Fill", {direction * 0.5f * length, 0, 0}, {length, height, 1}, colour, bar);
    bar->transform().setLocalScale({1, 1, 1});
    return bar;
}

// The HUD objects that buildMatch passes on. Both time bars are null in a shoot-out, because
// buildHud value-initialises the struct and skips them.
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

// A shoot-out has no shot clocks.
Hud buildHud(bool shotClocks) {
    // The formation buttons in buildMatch repeat this height, touchTop + 1.05, and must move with
    // it.
    const float top = pitch::touchTop + 1.05f;
    const float z = pitch::hudDepth;
    Hud hud{};
    scenekit::quad("ScoreBoard", {0, top, z + 0.02f}, {11, 1.5f, 1}, rgb(10, 14, 20, 0.8f));
    hud.timeText = scenekit::text("TimeText", {0, top, z}, 0.9f, kWhite, "00 : 00");
    hud.playerGoalsText = scenekit::text("PlayerGoalsText", {-3.2f, top, z}, 1.0f, rgb(255, 214, 80), "0");
    hud.opponentGoalsText = scenekit::text("OpponentGoalsText", {3.2f, top, z}, 1.0f, rgb(255, 214, 80), "0");
    // Each name is anchored at its inner end and grows outwards, away from the middle of the score
    // board.
    hud.playerOneName = scenekit::text("PlayerOneName", {-5.2f, top + 0.25f, z}, 0.55f, kWhite, "",
                                       eng::TextAnchor::MiddleRight);
    hud.playerTwoName = scenekit::text("PlayerTwoName", {5.2f, top + 0.25f, z}, 0.55f, kWhite, "",
                                       eng::TextAnchor::MiddleLeft);
    // a guest's name runs to 30 characters; it must stay clear of the formation button
    for (auto* name : {hud.playerOneName, hud.playerTwoName}) {
        // Starting 5.2 from the middle, a name reaches 10.8 at most; the formation button is
        // centred at 12.6 and 2.2 wide, so it starts at 11.5.
        name->getComponent<eng::TextMesh>()->maxWidth = 5.6f;
    }
    // online, both players' pictures stand at the ends of the score board
    for (int side : {1, 2}) {
        const float x = side == 1 ? -4.5f : 4.5f;
        // The picture covers 3.95 to 5.05 from the middle, which fits between the goal count at
        // 3.2 and the name at 5.2, and stands a little nearer than the board.
        auto* avatar = scenekit::disc(eng::cat("P", side, "Avatar"), {x, top, z - 0.01f}, 1.1f, kWhite);
        avatar->getComponent<eng::Renderer>()->material.texture = screenpictures::defaultAvatar();
        avatar->addComponent<OnlineAvatar>()->side = side;
    }
    if (shotClocks) {
        hud.p1TimeBar = timeBar("P1-TimeBar", {-5.4f, top - 0.35f, z}, -1, rgb(80, 200, 255));
        hud.p2TimeBar = timeBar("P2-TimeBar", {5.4f, top - 0.35f, z}, 1, rgb(255, 110, 90));
    }
    hud.ruleText = scenekit::text("RuleText", {0, pitch::touchBottom + 0.8f, z}, 0.5f, kWhite);
    hud.pauseButton = scenekit::button("PauseBtn", {-14.8f, top, z}, {1.3f, 1.1f, 1}, kButton, "II");
    return hud;
}

// What buildResultScreen leaves for buildMatch to wire up. The save-replay button and the
// lost-connection plane's menu button are not among them, as buildMatch does not need their
// pointers.
struct ResultScreen {
    GameObject* gameStatusPlane;
    GameObject* statusTextureObject;
    GameObject* disconnectedPlane;
    GameObject* waitingPlane;
    GameObject* waitingText;
    GameObject* continueTournamentBtn;
    GameObject* summaryBtn;
    GameObject* restartBtn;
    GameObject* rematchBtn;
    GameObject* newOnlineMatchBtn;
    GameObject* menuBtn;
    GameObject* penaltyBtn;
    GameObject* teamUpgradeButtonUI;
};

// `panelX`: where the panel stands across the screen (the match leaves room for its summary).
ResultScreen buildResultScreen(float panelX) {
    namespace palette = screenkit::palette;
    // Smaller z is nearer the camera: the result panel lies at -3, the lost-connection plane at
    // -3.2 and the waiting plane at -3.3, so a later one covers an earlier one.
    const float z = -3;
    ResultScreen screen{};
    // the panel's own object is unscaled, so its buttons and texts are laid out in world units
    screen.gameStatusPlane = scenekit::object("GameStatusPlane", "Untagged", {panelX, 0, z});
    auto* panel = screen.gameStatusPlane;
    screenkit::card("GameStatusPlane", {0, 0, 0}, {16, 10, 1}, panel);
    screen.statusTextureObject = scenekit::object("StatusTexture", "Untagged", {0, 2.2f, -0.01f}, panel);
    auto* statusText = scenekit::text("StatusText", {0, 0, 0}, 1.8f, kWhite, "",
                                      eng::TextAnchor::MiddleCenter, screen.statusTextureObject);
    statusText->getComponent<eng::TextMesh>()->bold = true;
    // These buttons get no position here, since the ButtonRow below places them. A new one must be
    // added to row->buttons too, or it stays at the default place.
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
    // The name comes from ReplaySaver itself, so the button and the component that goes by it
    // cannot drift apart.
    auto* saveReplayBtn = panelButton(ReplaySaver::resultButton, "Save replay", "LANG_SAVE_REPLAY");
    panel->addComponent<ReplaySaver>();
    // whichever buttons the end of the match shows stand in one centred row (two when many)
    auto* row = panel->addComponent<ButtonRow>();
    row->buttons = {screen.restartBtn,          screen.menuBtn,    screen.summaryBtn,
                    screen.teamUpgradeButtonUI, screen.penaltyBtn, screen.rematchBtn,
                    screen.newOnlineMatchBtn,   saveReplayBtn};
    row->firstRow = {0, -2.3f, -0.02f};
    // Buttons are 3.5 wide and 1.15 high, so a spacing of 3.8 and a row step of 1.45 both leave a
    // gap of 0.3. Four in a row take 3 x 3.8 + 3.5 = 14.9 of the panel's 16 units; five would need
    // 18.7.
    row->spacing = 3.8f;
    row->rowStep = 1.45f;
    // Not a child of the panel: it takes panelX itself, stands below the panel's lower edge at -5,
    // and is not hidden when the panel is.
    screen.continueTournamentBtn = screenkit::button({.name = "ContinueTournamentBtn",
                                                      .position = {panelX, -6.3f, z - 0.1f},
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
    screen.waitingPlane = scenekit::object("WaitingPlane", "Untagged", {0, 0, z - 0.3f});
    screenkit::card("WaitingPlane", {0, 0, 0}, {16, 4, 1}, screen.waitingPlane);
    screen.waitingText = scenekit::text("WaitingText", {0, 0, -0.01f}, 0.9f, kWhite, "",
                                        eng::TextAnchor::MiddleCenter, screen.waitingPlane);
    screen.waitingPlane->setActive(false);
    // These three start hidden, like the two planes above. The result panel itself and its other
    // buttons are still active on return.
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

// One light per kick of each side, where the shot clocks stand in a match.
std::array<GameObject*, PenaltyController::kicksPerSide> kickLights(const std::string& side, float leftX) {
    // Returns the lights by kick, index 0 being the leftmost; the dark rims behind them are
    // scenery and are not returned.
    std::array<GameObject*, PenaltyController::kicksPerSide> lights{};
    const float y = pitch::touchTop + 0.7f;
    for (int i = 0; i < PenaltyController::kicksPerSide; ++i) {
        // With a step of 1.1 and rims 0.85 across, neighbours stay 0.25 apart. Player 1's third
        // light is at -10 + 2 x 1.1 = -7.8 and is named P1-KickLight-3.
        const float x = leftX + 1.1f * static_cast<float>(i);
        scenekit::disc(side + "-KickLightRim", {x, y, pitch::hudDepth + 0.01f}, 0.85f, rgb(0, 0, 0, 0.6f));
        lights[static_cast<size_t>(i)] =
            scenekit::disc(eng::cat(side, "-KickLight-", i + 1), {x, y, pitch::hudDepth}, 0.65f, kWhite);
    }
    return lights;
}

// The hint beside the keeper's spot: the player's keeper can be dragged along the line.
void keeperHint() {
    auto* arrow = scenekit::object("PenaltyHelperArrow", "PenaltyHelperArrow", {12.3f, -1, -1.2f});
    const eng::Vec4 hint = rgb(255, 214, 80);
    scenekit::quad("PenaltyHelperArrow-Shaft", {0, 0, 0}, {0.18f, 4.2f, 1}, hint, arrow);
    for (float end : {1.0f, -1.0f}) {
        auto* head =
            scenekit::quad("PenaltyHelperArrow-Head", {0, end * 2.1f, 0}, {0.7f, 0.7f, 1}, hint, arrow);
        // Squares turned by 45 degrees stand as diamonds on the shaft's two ends, 2.1 above and
        // below its middle.
        head->transform().setLocalRotation(eng::Quat::angleAxis(45, {0, 0, 1}));
    }
    // The text is translated once, while the scene is built, and is not given a key; buildMatch
    // sets up the language manager well before this.
    scenekit::text("PenaltyHelperArrow-Text", {-0.9f, 0, 0}, 0.55f, hint,
                   LanguageManager::Translate("LANG_PENALTY_DRAG"), eng::TextAnchor::MiddleRight, arrow);
}

// An experience bar in a parent's space: the returned object's x scale is the filled fraction.
GameObject* xpBar(GameObject* parent, Vec3 leftEnd, Vec3 size) {
    scenekit::quad("XpBarFrame", leftEnd + Vec3{size.x / 2, 0, 0.005f}, {size.x * 1.02f, size.y * 1.5f, 1},
                   rgb(0, 0, 0, 0.6f), parent);
    auto* area = scenekit::object("XpBarArea", "Untagged", leftEnd, parent);
    // The area takes the scale, so inside it the bar is one unit long and the x scale of the
    // returned object is a plain fraction: at 0.25 a bar 6.7 long shows 1.675 units.
    area->transform().setLocalScale({size.x, size.y, 1});
    auto* bar = scenekit::object("XpBar", "Untagged", {0, 0, 0}, area);
    scenekit::quad("XpBar-Fill", {0.5f, 0, 0}, {1, 1, 1}, rgb(80, 200, 255), bar);
    return bar;
}

// Experience and coins on the result panel, in the panel's unit square.
void penaltySummary(GameObject* panel) {
    // The panel object is unscaled, so these positions are world units from its middle; scaling
    // the panel would stretch them all.
    auto* holder = scenekit::object("PenaltySummary", "Untagged", {0, 0, -0.02f}, panel);
    holder->addComponent<eng::AudioSource>();
    auto* summary = holder->addComponent<PenaltySummaryManager>();
    auto label = [holder](const std::string& name, Vec3 at, float size, eng::Vec4 colour,
                          eng::TextAnchor anchor) {
        return scenekit::text(name, at, size, colour, "", anchor, holder);
    };
    // between the result and the buttons, in the panel's world units
    summary->uiXpBar = xpBar(holder, {-4.8f, 0.3f, 0}, {6.7f, 0.32f, 1});
    summary->uiXpDyn = label("XpDyn", {2.4f, 0.3f, 0}, 0.45f, kWhite, eng::TextAnchor::MiddleLeft);
    summary->uiXpAwarded =
        label("XpAwarded", {-1.45f, 0.85f, 0}, 0.42f, rgb(120, 220, 140), eng::TextAnchor::MiddleCenter);
    summary->uiCoinPrize =
        label("CoinPrize", {0, -0.75f, 0}, 0.7f, rgb(255, 214, 80), eng::TextAnchor::MiddleCenter);
    summary->coinMeter = buildCoinMeter(holder, {4.6f, 3.7f, 0});
    summary->xpSfx = eng::AudioClip::load("xp_rise");
    summary->coinSfx = eng::AudioClip::load("coin");
}

// Needs a finished scene: the goal triggers, the units and the result panel must exist before it
// runs, as it looks the first two up by tag and hangs the summary on the third.
void buildShootOut(GameObject& controllerObject, const ResultScreen& result) {
    auto* shootOut = controllerObject.addComponent<PenaltyController>();
    // each side's first kick is its leftmost light
    shootOut->player1Lights = kickLights("P1", -10.0f);
    shootOut->player2Lights = kickLights("P2", 5.6f);
    shootOut->resultMat[0].colour = rgb(90, 96, 104);
    shootOut->resultMat[1].colour = rgb(70, 220, 100);
    shootOut->resultMat[2].colour = rgb(230, 70, 60);
    shootOut->playerGoalTrigger = GameObject::findWithTag("playerGoalTrigger");
    shootOut->opponentGoalTrigger = GameObject::findWithTag("opponentGoalTrigger");
    // Units of both sides get the component, the kicker's as well as the keeper's. A tag that no
    // unit carries adds nothing.
    for (const char* tag : {"Player", "Player_2", "Opponent"}) {
        for (auto* unit : GameObject::findGameObjectsWithTag(tag)) {
            unit->addComponent<GoalKeeperController>();
        }
    }
    keeperHint();
    penaltySummary(result.gameStatusPlane);
}

// A clip that does not load is dropped, so the result may be shorter than the list of names or
// even empty, and it holds no null entries. If one of the three cheers fails, the other two are
// returned in order.
std::vector<std::shared_ptr<eng::AudioClip>> clips(std::initializer_list<const char*> names) {
    std::vector<std::shared_ptr<eng::AudioClip>> loaded;
    for (const char* name : names) {
        if (auto clip = eng::AudioClip::load(name)) {
            loaded.push_back(std::move(clip));
        }
    }
    return loaded;
}

// The order matters: the sun precedes the teams and the ball so that their shadows can follow it,
// the HUD precedes the pause panels, which take its pause button, and the controller comes after
// the objects it points to.
void buildMatch(bool penalty) {
    buildCamera();
    screenkit::languageManager();
    screenkit::musicPlayer();
    buildPitch(penalty ? GoalTriggers::BothInRightGoal : GoalTriggers::OnePerGoal);
    buildSun();
    Hud hud = buildHud(!penalty);
    // a shoot-out is one kicker against one keeper
    buildTeams(penalty ? 1 : 5);
    constexpr float kSummaryGap = 17.2f; // the summary panel's centre, right of the result panel's
    // In a match the two panels stand 17.2 apart, centred on the screen as a pair: the result at
    // -8.6 and the summary at 8.6. A shoot-out has no second panel, so its result stands at 0.
    ResultScreen result = buildResultScreen(penalty ? 0 : -kSummaryGap / 2);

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
    // The function is stored, not a banner: each call makes a new one, so none is in the scene
    // yet.
    controller->goalPlane = goalBanner;
    // The entries carry no number of their own, so their place in the list is what identifies
    // them: keep the order and add new ones at the end. Each has a default text, its colour and
    // its language key.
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
    controller->waitingPlane = result.waitingPlane;
    controller->waitingText = result.waitingText;
    controller->continueTournamentBtn = result.continueTournamentBtn;
    // The shoot-out has no separate summary panel, so the controller gets no button to open one;
    // the button object still exists and is switched off below.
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
    if (!penalty) {
        buildGameSummary(result.gameStatusPlane, kSummaryGap);
    } else {
        // the shoot-out shows its summary on the result panel itself
        result.summaryBtn->setActive(false);
        // one unit a side has no formation to change
        p1Formation->setActive(false);
        p2Formation->setActive(false);
        buildShootOut(*controllerObject, result);
    }
}

} // namespace

// Five units a side, one trigger per goal, shot clocks, and the summary on a panel beside the
// result.
void buildGameScene() {
    buildMatch(false);
}
// One unit a side, both triggers in the right goal, and kick lights in place of shot clocks.
void buildPenaltyScene() {
    buildMatch(true);
}

} // namespace scenes
