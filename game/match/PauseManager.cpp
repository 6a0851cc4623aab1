#include "game/match/PauseManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Toast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/match/GlobalGameManager.h"
#include "game/progression/PrefKeys.h"
#include "services/rooms/RealtimeService.h"

using eng::PlayerPrefs;

namespace {

void setActive(eng::GameObject* object, bool active) {
    if (object) {
        object->setActive(active);
    }
}

void toast(const std::string& text) {
    eng::Toast::show(text, 2, eng::ToastPosition::Bottom);
}

// Screens of 3:2 or squarer cut the sides of the match view off.
bool squarishScreen() {
    return static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height()) <= 1.5f;
}

} // namespace

void PauseManager::awake() {
    // A request belongs to the match it followed; a new match starts with none open.
    IsRestartReqSent = false;
    isPaused = false;
    previousLevelName.clear();
    eng::Time::setTimeScale(1);
    eng::Time::setFixedDeltaTime(0.02f);
    // Adverts are asked for once the advert service exists; until then the object is only found.
    adManager = eng::GameObject::findWithTag("GoogleMobileAds");
    normalPosition = transform().localPosition();
    if (squarishScreen()) {
        transform().setLocalPosition(normalPosition + eng::Vec3{3, 0.15f, 0});
        if (pausePlane) {
            pausePlane->transform().setLocalPosition(pausePlane->transform().localPosition() +
                                                     eng::Vec3{1.5f, 0, 0});
        }
    }
    setActive(pausePlane, false);
    setActive(formationPlane, false);
    GM = eng::GameObject::findWithTag("GameController");
    gameController = GM ? GM->getComponent<GlobalGameManager>() : nullptr;
}

void PauseManager::onEnable() {
    if (auto* service = RealtimeService::instance()) {
        service->addCallbackTarget(this);
    }
}

void PauseManager::onDisable() {
    if (auto* service = RealtimeService::instance()) {
        service->removeCallbackTarget(this);
    }
}

void PauseManager::update() {
    if (eng::Input::getMouseButtonDown(0)) {
        if (auto* camera = eng::Camera::main()) {
            eng::Vec3 pointer = eng::Input::mousePosition();
            if (auto hit = eng::Physics::raycast(*camera, {pointer.x, pointer.y})) {
                buttonTapped(hit->gameObject->name());
            }
        }
    }
    if (eng::Input::getKeyDown(eng::Key::P) || eng::Input::getKeyUp(eng::Key::Escape)) {
        togglePause();
    }
    if (eng::Input::getKeyDown(eng::Key::R)) {
        resumeAndReload();
    }
}

void PauseManager::PauseGame() {
    eng::Log::info("Game is Paused...");
    isPaused = true;
    savedTimeScale = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
    eng::AudioListener::setVolume(0);
    setActive(pausePlane, true);
    currentPage = Page::PAUSE;
}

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

void PauseManager::buttonTapped(const std::string& name) {
    if (name == "PauseBtn" || name == "ResumeBtn") {
        togglePause();
    } else if (name == "RestartBtn") {
        resumeAndReload();
    } else if (name == "MenuBtn" || name == "SummaryBtn" || name == "DisconnectionMenuBtn") {
        LoadMenu();
    } else if (name == "ContinueTournamentBtn") {
        resumeAndLoad("Tournament-c#");
    } else if (name == "PenaltyBtn") {
        resumeAndLoad("Penalty-c#");
    } else if (name == "newOnlineMatchBtn") {
        startNewOnlineMatch();
    } else if (name == "TeamUpgradeButton") {
        openTeamUpgrade();
    } else if (name == "P1-newFormationButton") {
        // side 1 is the online server's; with no match controller the panel is always free
        if (!gameController || (gameController->isOnline && gameController->isServer)) {
            setActive(formationPlane, true);
        }
    } else if (name == "P2-newFormationButton") {
        if (gameController && gameController->isOnline && !gameController->isServer) {
            setActive(formationPlane, true);
        }
    } else if (name == "BtnDone") {
        setActive(formationPlane, false);
    } else if (name == "RematchBtn") {
        rematchTapped();
    } else if (name == "ConfirmRematchBtn") {
        confirmRematchTapped();
    } else if (name == "CancelRematchBtn") {
        LoadMenu();
        setActive(rematchPlane, false);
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
    setActive(rematchBtn, false);
}

void PauseManager::confirmRematchTapped() {
    if (!gameController) {
        return;
    }
    if (gameController->opponentDisconnected) {
        toast("Other Player Disconnected");
        setActive(rematchPlane, false);
        return;
    }
    SendRestartConfirmation();
}

void PauseManager::openTeamUpgrade() {
    previousLevelName = eng::SceneManager::activeSceneName();
    PlayerPrefs::setString(prefkeys::PreviousLevelName, previousLevelName);
    PlayerPrefs::setInt(prefkeys::TeamIdToUpgrade, PlayerPrefs::getInt(prefkeys::PlayerFlag));
    resumeAndLoad("TeamUpgrade");
}

void PauseManager::startNewOnlineMatch() {
    if (auto* service = RealtimeService::instance(); service && service->isConnected()) {
        service->disconnect();
    }
    resumeAndLoad("Login-c#");
}

void PauseManager::LoadMenu() {
    UnPauseGame();
    if (auto* service = RealtimeService::instance(); service && service->isConnected()) {
        service->disconnect();
    }
    const bool plainMenu =
        PlayerPrefs::getInt(prefkeys::GameMode) == 3 || PlayerPrefs::getInt(prefkeys::IsPenalty) == 1;
    eng::SceneManager::loadScene(plainMenu ? "Menu-c#" : GlobalGameManager::sceneToLoadByMenuButton);
}

void PauseManager::resumeAndLoad(const std::string& scene) {
    UnPauseGame();
    eng::SceneManager::loadScene(scene);
}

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
    service->raiseEvent(RestartCode, RealtimeList{RealtimeValue(service->nickname())});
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
    service->raiseEvent(RestartConfirmCode, std::nullopt);
    eng::Log::info("restart confirmation sent");
    setActive(rematchPlane, false);
    resumeAndReload();
}

eng::Routine PauseManager::RestartDenied() {
    toast("opponent denied rematch request");
    co_await eng::waitSeconds(1);
    LoadMenu();
}

void PauseManager::eventReceived(std::uint8_t code, const std::optional<RealtimeList>& content, int) {
    if (code == RestartCode) {
        rematchRequestReceived(content);
    } else if (code == RestartConfirmCode) {
        rematchConfirmationReceived(content);
    }
}

void PauseManager::rematchRequestReceived(const std::optional<RealtimeList>& content) {
    if (!content || !content->hasShape<std::string>()) {
        eng::Log::warning("Rematch request without the sender's nickname ignored");
        return;
    }
    eng::Log::info("Rematch Request Received");
    if (rematchPlaneTitle) {
        if (auto* title = rematchPlaneTitle->getComponent<eng::TextMesh>()) {
            title->text = content->get<std::string>(0, "") + " Wants a rematch !";
        }
    }
    setActive(rematchPlane, true);
}

void PauseManager::rematchConfirmationReceived(const std::optional<RealtimeList>& content) {
    if (!IsRestartReqSent) {
        return;
    }
    if (content && !content->empty()) {
        eng::Log::warning("Rematch confirmation with a content ignored");
        return;
    }
    eng::Log::info("Rematch confirmation received");
    resumeAndReload();
    IsRestartReqSent = false;
}
