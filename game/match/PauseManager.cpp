/*
 * Pauses, resumes and leaves a match, and runs the online rematch handshake. awake resets the
 * state, looks up the scene's objects and ties button names to actions; screenUpdate adds the
 * keyboard shortcuts. Time scale and audio volume are global, so the exits pass through
 * UnPauseGame before they load a scene. In a rematch, one device sends a request, the other shows
 * its panel and confirms, and both then reload the scene, each on its own.
 */
#include "game/match/PauseManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/pitch/IngameFormation.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/AdvertManager.h"
#include "services/rooms/RealtimeService.h"

using eng::PlayerPrefs;

namespace {

void toast(const std::string& text) {
    eng::Toast::show(text, 2, eng::ToastPosition::Bottom);
}

// Screens of 3:2 or squarer cut the sides of the match view off.
bool squarishScreen() {
    // 1024x768 gives 1.33 and counts as squarish, 1920x1080 gives 1.78 and does not. Without the
    // casts, integer division would make the latter 1 and let it through.
    return static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height()) <= 1.5f;
}

} // namespace

void PauseManager::awake() {
    // A request belongs to the match it followed; a new match starts with none open.
    IsRestartReqSent = false;
    isPaused = false;
    previousLevelName.clear();
    // Both settings are global and outlast a scene, so a match sets them itself: normal speed, and
    // 50 physics steps per second of game time.
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    adManager = eng::GameObject::findWithTag(AdvertManager::objectTag);
    normalPosition = transform().localPosition();
    if (squarishScreen()) {
        transform().setLocalPosition(normalPosition + eng::Vec3{3, 0.15f, 0});
        if (pausePlane) {
            pausePlane->transform().setLocalPosition(pausePlane->transform().localPosition() +
                                                     eng::Vec3{1.5f, 0, 0});
        }
        // the pause button now stands where side 1's formation button was: that one moves outwards,
        // where the widened view of a squared screen has room
        if (auto* formation = eng::GameObject::find("P1-newFormationButton")) {
            formation->transform().setLocalPosition(formation->transform().localPosition() +
                                                    eng::Vec3{-2.4f, 0, 0});
        }
    }
    setActive(pausePlane, false);
    setActive(formationPlane, false);
    GM = eng::GameObject::findWithTag("GameController");
    // Stays null in a scene without a match controller; the formation and rematch handlers test
    // for that before they use it.
    gameController = GM ? GM->getComponent<GlobalGameManager>() : nullptr;
    // Requested at the start of the match, well before startNewOnlineMatch asks to show it.
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->RequestInterstitial();
    }
    registerButtons();
}

void PauseManager::screenUpdate() {
    // One condition for both keys, so P and Escape in the same frame toggle once instead of
    // cancelling each other out.
    if (eng::Input::getKeyDown(eng::Key::P) || eng::Input::getKeyUp(eng::Key::Escape)) {
        togglePause();
    }
    if (eng::Input::getKeyDown(eng::Key::R)) {
        resumeAndReload();
    }
}

// Call it only while the match runs: a second call during a pause would save a time scale of 0,
// and resuming would then leave the match frozen. togglePause keeps to this by looking at
// currentPage.
void PauseManager::PauseGame() {
    eng::Log::info("Game is Paused...");
    isPaused = true;
    // Must be read before the scale is set to 0, as UnPauseGame restores this value.
    savedTimeScale = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
    eng::AudioListener::setVolume(0);
    setActive(pausePlane, true);
    currentPage = Page::PAUSE;
}

// May be called with no pause open, which the exits do without checking. The volume goes to 1, not
// to a remembered level.
void PauseManager::UnPauseGame() {
    eng::Log::info("Unpause");
    // Only a pause saved a time speed; resuming a running match must not stop it.
    if (isPaused) {
        eng::Time::setTimeScale(savedTimeScale);
    }
    isPaused = false;
    eng::AudioListener::setVolume(1);
    setActive(pausePlane, false);
    setActive(formationPlane, false);
    currentPage = Page::PLAY;
}

void PauseManager::togglePause() {
    if (currentPage == Page::PAUSE) {
        UnPauseGame();
    } else {
        PauseGame();
    }
}

void PauseManager::registerButtons() {
    // Every button here acts on the press, at once, without animation or gate.
    auto on = [this](const char* name, std::function<void()> action) {
        onButton(name, TapButton{.action = std::move(action), .animate = false});
    };
    on("PauseBtn", [this] { togglePause(); });
    on("ResumeBtn", [this] { togglePause(); });
    on("RestartBtn", [this] { resumeAndReload(); });
    for (const char* leave : {"MenuBtn", "SummaryBtn", "DisconnectionMenuBtn"}) {
        on(leave, [this] { LoadMenu(); });
    }
    on("ContinueTournamentBtn", [this] { resumeAndLoad("Tournament-c#"); });
    on("PenaltyBtn", [this] { resumeAndLoad("Penalty-c#"); });
    on("newOnlineMatchBtn", [this] { startNewOnlineMatch(); });
    on("TeamUpgradeButton", [this] { openTeamUpgrade(); });
    on("P1-newFormationButton", [this] { openFormationPanel(true); });
    on("P2-newFormationButton", [this] { openFormationPanel(false); });
    on("BtnDone", [this] { setActive(formationPlane, false); });
    on("RematchBtn", [this] { rematchTapped(); });
    on("ConfirmRematchBtn", [this] { confirmRematchTapped(); });
    on("CancelRematchBtn", [this] {
        LoadMenu();
        setActive(rematchPlane, false);
    });
}

void PauseManager::openFormationPanel(bool forSide1) {
    // side 1 is the online server's; with no match controller the panel is always free for it
    const bool online = gameController && gameController->isOnline;
    // Online, the server can open only side 1's panel and the other device only side 2's. With a
    // controller in an offline match, neither opens.
    const bool allowed = forSide1 ? (!gameController || (online && gameController->isServer))
                                  : (online && !gameController->isServer);
    if (allowed) {
        // Set before the panel is activated, so code that runs on activation already finds the
        // right side.
        IngameFormation::formationChangeRequestID = forSide1 ? 1 : 2;
        setActive(formationPlane, true);
    }
}

void PauseManager::rematchTapped() {
    if (!gameController) {
        return;
    }
    if (gameController->opponentDisconnected) {
        toast("Other Player Disconnected");
        return;
    }
    SendRestartRequest();
    // With the button gone, the player can't send a second request from this panel.
    setActive(rematchBtn, false);
}

void PauseManager::confirmRematchTapped() {
    if (!gameController) {
        return;
    }
    // The opponent may have left while the panel was open; reloading would then start a match with
    // nobody on the other side.
    if (gameController->opponentDisconnected) {
        toast("Other Player Disconnected");
        setActive(rematchPlane, false);
        return;
    }
    SendRestartConfirmation();
}

void PauseManager::openTeamUpgrade() {
    // The name is read while the match is still the active scene and stored as a preference,
    // because this object's own copy is lost when the scene is replaced.
    previousLevelName = eng::SceneManager::activeSceneName();
    PlayerPrefs::setString(prefkeys::PreviousLevelName, previousLevelName);
    PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, PlayerPrefs::getInt(prefkeys::PlayerFlag));
    resumeAndLoad("TeamUpgrade");
}

void PauseManager::startNewOnlineMatch() {
    // Closes the connection to the finished match first, so the login scene doesn't start with it
    // still open. The service may be absent, hence the null test.
    if (auto* service = RealtimeService::instance(); service && service->isConnected()) {
        service->disconnect();
    }
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->ShowInterstitial();
    }
    resumeAndLoad("Login-c#");
}

void PauseManager::LoadMenu() {
    UnPauseGame();
    if (auto* service = RealtimeService::instance(); service && service->isConnected()) {
        service->disconnect();
    }
    // Game mode 3 and penalty matches go to the plain menu; the others go to the scene named in
    // the controller's static sceneToLoadByMenuButton.
    const bool plainMenu =
        PlayerPrefs::getInt(prefkeys::GameMode) == 3 || PlayerPrefs::getInt(prefkeys::IsPenalty) == 1;
    eng::SceneManager::loadScene(plainMenu ? "Menu-c#" : GlobalGameManager::sceneToLoadByMenuButton);
}

void PauseManager::resumeAndLoad(const std::string& scene) {
    UnPauseGame();
    eng::SceneManager::loadScene(scene);
}

// The reloaded scene gets a new PauseManager, whose awake clears the pause and rematch state.
void PauseManager::resumeAndReload() {
    UnPauseGame();
    eng::SceneManager::reloadActiveScene();
}

void PauseManager::SendRestartRequest() {
    auto* service = RealtimeService::instance();
    if (!service) {
        eng::Log::error("A rematch request needs the realtime service");
        return;
    }
    // The content is a list with the nickname as its one element, which the receiver validates and
    // shows in its panel title.
    matchprotocol::send(matchprotocol::Event::Restart, RealtimeList{RealtimeValue(service->nickname())});
    // Set only once the request has gone out. Without this flag, rematchConfirmationReceived
    // ignores the answer.
    IsRestartReqSent = true;
    eng::Log::info("restart request sent");
    toast("Rematch request sent");
}

void PauseManager::SendRestartConfirmation() {
    auto* service = RealtimeService::instance();
    if (!service) {
        eng::Log::error("A rematch confirmation needs the realtime service");
        return;
    }
    // Sent without content, since the receiver drops a confirmation that carries any, and before
    // the reload, which removes this object.
    matchprotocol::send(matchprotocol::Event::RestartConfirm, std::nullopt);
    eng::Log::info("restart confirmation sent");
    setActive(rematchPlane, false);
    resumeAndReload();
}

eng::Routine PauseManager::RestartDenied() {
    toast("opponent denied rematch request");
    // Leaves a second to read the message before the scene changes.
    co_await eng::waitSeconds(1);
    LoadMenu();
}

// Events with other codes are ignored, and the sender's number isn't used.
void PauseManager::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    if (code == RestartCode) {
        rematchRequestReceived(content);
    } else if (code == RestartConfirmCode) {
        rematchConfirmationReceived(content);
    }
}

void PauseManager::rematchRequestReceived(const std::optional<RealtimeList>& content) {
    // This has to come before content-> below, because dereferencing an empty optional is
    // undefined.
    if (!matchprotocol::contentMatches(matchprotocol::Event::Restart, content)) {
        eng::Log::warning("Rematch request without the sender's nickname ignored");
        return;
    }
    eng::Log::info("Rematch Request Received");
    // The title is optional: without it, the panel still opens, just without the name. For a
    // sender "Guest7" the text is "Guest7 Wants a rematch !".
    if (rematchPlaneTitle) {
        if (auto* title = rematchPlaneTitle->getComponent<eng::TextMesh>()) {
            title->text = content->get<std::string>(0, "") + " Wants a rematch !";
        }
    }
    setActive(rematchPlane, true);
}

void PauseManager::rematchConfirmationReceived(const std::optional<RealtimeList>& content) {
    // Only a device with an open request reacts, so a stray confirmation can't restart a running
    // match.
    if (!IsRestartReqSent) {
        return;
    }
    // No content and an empty list are both accepted.
    if (content && !content->empty()) {
        eng::Log::warning("Rematch confirmation with a content ignored");
        return;
    }
    eng::Log::info("Rematch confirmation received");
    resumeAndReload();
    // Closes the request, so a repeated confirmation stops at the first test above.
    IsRestartReqSent = false;
}
