/*
 * Drives the login flow of the first screen: awake wires the buttons and reads the last login
 * type, then screenStart either repeats that login or shows the pad. A guest goes straight to the
 * backend, while a Facebook login first asks for a token and logs in to the backend once
 * FacebookSuccess arrives. Failure and cancel callbacks lead back to the pad, and LoginSuccess
 * loads the menu. screenUpdate only watches the time a Facebook token request may take.
 */
#include "game/shell/InitManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Toast.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/time/Time.h"
#include "game/progression/PrefKeys.h"
#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"
#include "game/shell/FacebookManager.h"

#include <cmath>

InitManager::InitManager() : TapScreen(tapstyles::InitManager, &canTap) {
    buttonAnimationSpeed = 9;
}

void InitManager::awake() {
    // Has to be set before a login can finish, because LoginSuccess uses the pointer without a
    // check.
    _backendManager = &BackendManager::GetInstanse();
    _logType = eng::PlayerPrefs::getString(prefkeys::LoggedType);
    setActive(loginPad, false);
    setActive(loadingCanvas, false);
    auto tapped = [](const char* name, std::function<void()> then) {
        return TapButton{.delay = 1, .action = [name, then = std::move(then)] {
                             eng::Log::info(name);
                             then();
                         }};
    };
    onButton("FacebookBtn", tapped("FacebookBtn", [this] { startFacebookLogin(); }));
    onButton("GuestBtn", tapped("GuestBtn", [this] {
                 showLoading();
                 BackendRequester::LoginAsGuest(this);
             }));
    onButton("OfflineBtn", tapped("OfflineBtn", [] { eng::SceneManager::loadScene("Menu-c#"); }));
    onButton("ExitBtn", tapped("ExitBtn", [] {
                 if (auto* engine = eng::Engine::current()) {
                     engine->requestQuit();
                 }
             }));
}

void InitManager::screenStart() {
    // canTap is static and keeps its value from one instance of the screen to the next, so it is
    // set again at each start.
    canTap = true;
    eng::Time::setTargetFrameRate(30);
    eng::PlayerPrefs::setInt(prefkeys::ShortenedWaitTime, 6);
    eng::PlayerPrefs::setInt(prefkeys::FreeCoinBtnCallVideo, 0);
    if (_logType == "Facebook") {
        startFacebookLogin();
    } else if (_logType == "Guest") {
        showLoading();
        BackendRequester::LoginAsGuest(this);
    } else {
        showLoginPad();
    }
}

void InitManager::screenUpdate() {
    if (_facebookIsLoggingIn && _facebookTimeout > 0) {
        // Real time, not the game clock, whose frames are capped: 30 s is 30 s however slow the frames.
        _facebookTimeout -= eng::Time::unscaledDeltaTime();
        // Rounding up does not fire early: 0.01 s left gives 1 and waits on, while 0 or less ends
        // the attempt. FacebookError clears the flag, so one attempt times out once.
        if (std::ceil(_facebookTimeout) <= 0) {
            FacebookError("Facebook Timeout");
        }
    }
}

// The flag goes up before the token is requested, so a callback that answers at once can clear it
// and is not overwritten afterwards.
void InitManager::startFacebookLogin() {
    _facebookIsLoggingIn = true;
    showLoading();
    FacebookManager::GetFacebookToken(this);
}

void InitManager::showLoginPad() {
    setActive(loadingCanvas, false);
    setActive(loginPad, true);
}

void InitManager::showLoading() {
    setActive(loginPad, false);
    setActive(loadingCanvas, true);
}

void InitManager::FacebookSuccess() {
    // Clearing the flag stops the countdown, and refilling the timeout gives the next attempt its
    // full 30 s. The cancel and error callbacks do the same.
    _facebookIsLoggingIn = false;
    _facebookTimeout = facebookTimeoutSeconds;
    showLoading();
    BackendRequester::LoginWithFacebook(this);
}

void InitManager::FacebookCancel() {
    _facebookIsLoggingIn = false;
    _facebookTimeout = facebookTimeoutSeconds;
    showLoginPad();
}

void InitManager::FacebookError(const std::string& errorMsg) {
    _facebookIsLoggingIn = false;
    _facebookTimeout = facebookTimeoutSeconds;
    eng::Log::info(errorMsg);
    eng::Toast::show("Facebook error", 1, eng::ToastPosition::Bottom);
    showLoginPad();
}

void InitManager::LoginSuccess() {
    // Set before the menu loads, since the menu chooses its logged-in or logged-out display from
    // this flag.
    _backendManager->isLoggedIn = true;
    eng::SceneManager::loadScene("Menu-c#");
}

void InitManager::LoginError(const BackendError& error) {
    eng::Log::info(error.GenerateErrorReport());
    eng::Toast::show("Could not log in to the game server: " + error.errorMessage, 1,
                     eng::ToastPosition::Bottom);
    showLoginPad();
}
