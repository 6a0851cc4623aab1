/*
 * Runs the main menu: awake restores engine settings, registers the button actions and fills the
 * display, after which taps and login callbacks drive it. The login state lives in the shared
 * BackendManager, wins and money in PlayerPrefs; refreshDisplay draws from both, so it has to run
 * after either changes. A login goes from the pad through showLoading to BackendRequester, with a
 * token from FacebookManager first for a Facebook login, and ends in LoginSuccess or an error
 * callback. The leaderboard is fetched when a logged-in player opens the profile panel and is kept
 * until logout.
 */
#include "game/shell/MenuController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Toast.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneReferences.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/online/OpenMatch.h"
#include "game/progression/PrefKeys.h"
#include "game/progression/XpManager.h"
#include "game/shell/AdvertManager.h"
#include "game/shell/AvatarPictures.h"
#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"
#include "game/shell/FacebookManager.h"

#include <algorithm>

namespace {

using eng::PlayerPrefs;

} // namespace

MenuController::MenuController() : TapScreen(tapstyles::MenuController, &canTap) {
    buttonAnimationSpeed = 9;
}

void MenuController::awake() {
    // A match may have left the clock, the physics step or the volume changed.
    eng::Time::setTimeScale(1);
    // 0.02 s makes fifty physics steps a second at the time scale of 1 set above.
    eng::Time::setFixedDeltaTime(0.02f);
    eng::AudioListener::setVolume(1);
    adManager = eng::GameObject::findWithTag(AdvertManager::objectTag);
    coinText = playerMoney; // a rewarded video's prize counts up here
    // Comes before refreshDisplay, which reads the login state through this pointer without a
    // check; screenUpdate and the button actions do the same later.
    _backendManager = &BackendManager::GetInstanse();
    registerButtons();
    refreshDisplay();
    if (openMatchPlane) {
        openMatchPlane->setActive(OpenMatch::stored().has_value());
    }
}

// The action is taken by value, so the suspended routine holds its own copy and does not depend on
// the tap handler that created it.
eng::Routine MenuController::after(float seconds, std::function<void()> action) {
    co_await eng::waitSeconds(seconds);
    action();
}

// Registers a mode button that writes all six mode keys together, so that no flag from an earlier
// choice lingers. For gameMode_1 the values {0, 1, 0, 0, 0, 0} set IsLeague to 1 and the other
// five to 0.
void MenuController::modeButton(const char* name, std::array<int, 6> keys, const char* scene,
                                bool interstitial) {
    // This order gives the numbers passed in registerButtons their meaning; a change here needs
    // the same change in each of those lists.
    static const char* const modeKeys[6] = {prefkeys::GameMode,     prefkeys::IsLeague,
                                            prefkeys::IsTournament, prefkeys::IsPenalty,
                                            prefkeys::IsCrazyMode,  prefkeys::IsOnline};
    // The keys are written at the tap, the scene opens after the usual second.
    onButton(name, TapButton{.sound = tapSfx, .action = [this, keys, scene, interstitial] {
                                 for (int i = 0; i < 6; ++i) {
                                     PlayerPrefs::setInt(modeKeys[i], keys[static_cast<std::size_t>(i)]);
                                 }
                                 startRoutine(after(1, [this, scene, interstitial] {
                                     // Looked up when the wait is over, not at registration. If
                                     // there is no manager the advert is skipped and the scene
                                     // still opens.
                                     auto* ads = AdvertManager::of(adManager);
                                     if (interstitial && ads) {
                                         ads->ShowInterstitial();
                                     }
                                     eng::SceneManager::loadScene(scene);
                                 }));
                             }});
}

// The actions run at a later tap, so those that capture this see the login state and the advert
// manager as they are then, not as they were in awake.
void MenuController::registerButtons() {
    onButton("ReturnToMatchBtn",
             TapButton{.sound = tapSfx, .action = [] {
                           // The loop and the two writes after it cover the same six keys as
                           // modeButton. They are stored, along with the returning mark, before
                           // the scene is loaded.
                           for (const char* key : {prefkeys::IsLeague, prefkeys::IsTournament,
                                                   prefkeys::IsPenalty, prefkeys::IsCrazyMode}) {
                               PlayerPrefs::setInt(key, 0);
                           }
                           PlayerPrefs::setInt(prefkeys::GameMode, 3);
                           PlayerPrefs::setInt(prefkeys::IsOnline, 1);
                           OpenMatch::setReturning(true);
                           eng::SceneManager::loadScene("Login-c#");
                       }});
    onButton("ForgetMatchBtn", TapButton{.sound = tapSfx, .action = [this] {
                                             OpenMatch::forget();
                                             openMatchPlane->setActive(false);
                                         }});
    auto load = [this](const char* scene) {
        return TapButton{
            .sound = tapSfx, .delay = 1, .action = [scene] { eng::SceneManager::loadScene(scene); }};
    };
    // the banner is asked for as the next screen opens; the manager outlives this screen
    auto loadWithBanner = [this](const char* scene) {
        return TapButton{.sound = tapSfx, .delay = 1, .action = [this, scene] {
                             eng::SceneManager::loadScene(scene);
                             if (auto* ads = AdvertManager::of(adManager)) {
                                 ads->RequestBanner();
                             }
                         }};
    };
    // gameMode_2 is the one that sets GameMode to 1; the other four leave it at 0 and are told
    // apart by their flag. gameMode_4 alone asks for an interstitial.
    modeButton("gameMode_1", {0, 1, 0, 0, 0, 0}, "Config-c#");
    modeButton("gameMode_2", {1, 0, 0, 0, 0, 0}, "Config-c#");
    modeButton("gameMode_3", {0, 0, 1, 0, 0, 0}, "Config-c#");
    modeButton("gameMode_4", {0, 0, 0, 1, 0, 0}, "Penalty-c#", true);
    modeButton("gameMode_5", {0, 0, 0, 0, 1, 0}, "Config-c#");
    onButton("gameMode_6", TapButton{.sound = tapSfx, .delay = 1, .action = [this] {
                                         // Without a login the tap opens the pad and writes no
                                         // keys, so the stored mode is unchanged. LoginSuccess
                                         // only closes the pad again, so the player has to tap the
                                         // mode a second time.
                                         if (!_backendManager->isLoggedIn) {
                                             showLoginPad();
                                             return;
                                         }
                                         PlayerPrefs::setInt(prefkeys::GameMode, 3);
                                         PlayerPrefs::setInt(prefkeys::IsTournament, 0);
                                         PlayerPrefs::setInt(prefkeys::IsPenalty, 0);
                                         PlayerPrefs::setInt(prefkeys::IsOnline, 1);
                                         eng::SceneManager::loadScene("Config-c#");
                                     }});
    onButton("Btn-01", loadWithBanner("Shop-c#"));
    onButton("Btn-02", loadWithBanner("BuyCoinPack-c#"));
    onButton("Status_2", loadWithBanner("BuyCoinPack-c#"));
    onButton("Btn-03", TapButton{.sound = tapSfx, .delay = 1});
    onButton("Btn-04", load("Options"));
    onButton("Btn-05", TapButton{.sound = tapSfx, .delay = 0.35f, .action = [this] {
                                     if (auto* ads = AdvertManager::of(adManager)) {
                                         ads->ShowRewardBasedVideo();
                                     }
                                 }});
    onButton("Btn-06", TapButton{.delay = 1});
    onButton("FreeCoinsButton", TapButton{.sound = freeCoinSfx, .delay = 1});
    onButton("GuestBtn", TapButton{.sound = tapSfx, .delay = 1, .action = [this] {
                                       showLoading();
                                       BackendRequester::LoginAsGuest(this);
                                   }});
    onButton("FacebookBtn", TapButton{.sound = tapSfx, .delay = 1, .action = [this] {
                                          showLoading();
                                          FacebookManager::GetFacebookToken(this);
                                      }});
    onButton("ProfileBtn", TapButton{.sound = tapSfx, .delay = 1, .action = [this] { showProfilePanel(); }});
    onButton("LogoutBtn", TapButton{.sound = tapSfx, .delay = 1, .action = [this] { logout(); }});
    // The new totals are stored before refreshDisplay reads them back: 3 normal wins and 120 money
    // become 13 and 170.
    onButton("Star", TapButton{.sound = tapSfx, .delay = 1, .action = [this] {
                                   PlayerPrefs::setInt(prefkeys::PlayerNormalWins,
                                                       PlayerPrefs::getInt(prefkeys::PlayerNormalWins) + 10);
                                   PlayerPrefs::setInt(prefkeys::PlayerMoney,
                                                       PlayerPrefs::getInt(prefkeys::PlayerMoney) + 50);
                                   if (_backendManager->isLoggedIn) {
                                       BackendRequester::updateCloudData(this);
                                   }
                                   refreshDisplay();
                               }});
    onButton("HideLoginPad", TapButton{.action = [this] { hideLoginPad(); }, .animate = false});
    onButton("HideProfileBtn", TapButton{.action = [this] { hideProfilePanel(); }, .animate = false});
}

// Sets the profile label from the login state on every update, so the login and logout code does
// not have to touch it.
void MenuController::screenUpdate() {
    if (!_backendManager->isLoggedIn) {
        setText(profileButtonLabelUI, "Profile");
        return;
    }
    trimmedPlayerNameUI = BackendRequester::Truncate(_backendManager->playerName, maxPlayerNameLength);
    setText(profileButtonLabelUI, trimmedPlayerNameUI);
}

void MenuController::refreshDisplay() {
    // The caption is the text on the button's first child; a missing button or one without
    // children gives null here.
    auto* label = logoutBtn && !logoutBtn->transform().children().empty()
                      ? logoutBtn->transform().children().front()->gameObject().getComponent<eng::TextMesh>()
                      : nullptr;
    auto* face = logoutBtn ? logoutBtn->getComponent<eng::MeshRenderer>() : nullptr;
    if (_backendManager->isLoggedIn) {
        setText(usernameTv, _backendManager->playerName);
        setText(label, "Logout");
        if (face) {
            // Entry 0 is the look while logged in and entry 1 the look while logged out, so
            // logoutBtn_materials needs both.
            face->material = logoutBtn_materials[0];
        }
        // Only a Facebook login fetches a picture; for another login type the avatar is left as it
        // is.
        if (PlayerPrefs::getString(prefkeys::LoggedType) == "Facebook") {
            loadAvatar();
        }
    } else {
        setText(usernameTv, "You are not logged in");
        setText(label, "Login");
        if (face) {
            face->material = logoutBtn_materials[1];
        }
        if (avatar) {
            avatar->texture = defaultAvatar;
        }
    }
    // Normal and tournament wins are stored apart and shown as one sum: 3 and 2 appear as 5.
    setText(playerWins, std::to_string(PlayerPrefs::getInt(prefkeys::PlayerNormalWins) +
                                       PlayerPrefs::getInt(prefkeys::PlayerTournamentWins)));
    setText(playerMoney, std::to_string(PlayerPrefs::getInt(prefkeys::PlayerMoney)));
    // The vector carries three separate numbers: x is the level, y the points and z the points at
    // which the bar is full.
    eng::Vec3 level = XpManager::getCurrentLevel();
    const float start = XpManager::prevStep;
    setText(playerXpPoint, eng::toText(level.y) + "/" + eng::toText(level.z));
    setText(playerLevel, eng::toText(level.x));
    if (playerXpBar) {
        // The bar shows progress within the current level only. With a start of 100, 150 points
        // and an end of 300 it is (150 - 100) / (300 - 100) = 0.25 full. An end not above the
        // start gives 0 and avoids dividing by zero, and the clamp keeps the scale between 0 and
        // 1.
        float fill = level.z > start ? (level.y - start) / (level.z - start) : 0;
        playerXpBar->transform().setLocalScale({std::clamp(fill, 0.0f, 1.0f), 1, 1});
    }
}

// The picture arrives through a callback that captures this, so the life token is passed along
// with it. The avatar pointer is tested when the callback runs.
void MenuController::loadAvatar() {
    AvatarPictures::fetch(
        AvatarPictures::Whose::Mine,
        [this](const std::shared_ptr<eng::Texture>& picture) {
            if (avatar) {
                avatar->texture = picture;
            }
        },
        lifeToken());
}

// Also brings back the buttons and hides the loading canvas, because the pad may have been closed
// while a login was still under way.
void MenuController::showLoginPad() {
    setActive(loginPad, true);
    setActive(loginButtons, true);
    setActive(loadingCanvas, false);
}

void MenuController::hideLoginPad() {
    setActive(loginPad, false);
    setActive(loadingCanvas, false);
}

// Hides the buttons but leaves the pad itself alone, so hideLoading can return the player to the
// same pad after a failure.
void MenuController::showLoading() {
    setActive(loadingCanvas, true);
    setActive(loginButtons, false);
}

void MenuController::hideLoading() {
    setActive(loginButtons, true);
    setActive(loadingCanvas, false);
}

void MenuController::showProfilePanel() {
    setActive(avatarCanvas, true);
    setActive(profilePlane, true);
    if (_backendManager->isLoggedIn) {
        setActive(leaderBoardCanvas, true);
        // One flag stops a new request once the list has arrived, the other stops a second while
        // the first is pending. After an error neither is set, so opening the panel again retries.
        if (!isLeaderBoardReceived && !leaderboardRequested_) {
            if (leaderBoardLoadingTv) {
                leaderBoardLoadingTv->enabled = true;
                leaderBoardLoadingTv->text = "Loading Leaderboard";
            }
            setText(leaderBoardTitle, "Leaderboard");
            requestLeaderboard();
        }
    } else {
        setActive(leaderBoardCanvas, false);
        setText(leaderBoardTitle, "Login to see Leaderboard");
    }
}

// The rows stay in boardItems, so the panel can be opened again without another request.
void MenuController::hideProfilePanel() {
    setActive(avatarCanvas, false);
    setActive(profilePlane, false);
    setActive(leaderBoardCanvas, false);
}

void MenuController::requestLeaderboard() {
    eng::Log::info("sending get leaderboard request");
    // Raised before the call, so an answer that comes at once can lower it and is not overwritten.
    leaderboardRequested_ = true;
    auto life = lifeToken();
    BackendRequester::getLeaderboard(
        _backendManager->leaderboardStatisticName, leaderboardSize,
        [this, life](const std::vector<BackendRequester::LeaderboardEntry>* entries,
                     const BackendError* error) {
            // The answer may come after the menu is gone, when this no longer points to a live
            // object. The test therefore has to precede any use of a member; life is captured by
            // value for that purpose.
            if (life.expired()) {
                return;
            }
            leaderboardRequested_ = false;
            // Tested before entries is used, since the code below dereferences the list without a
            // check of its own.
            if (error) {
                eng::Log::info("error in receiving leader board : " + error->GenerateErrorReport());
                if (leaderBoardLoadingTv) {
                    leaderBoardLoadingTv->text = "Error in receiving Leaderboard";
                }
                return;
            }
            eng::Log::info("received leaderboard list from server, size = " +
                           std::to_string(entries->size()));
            if (leaderBoardLoadingTv) {
                leaderBoardLoadingTv->enabled = false;
            }
            isLeaderBoardReceived = true;
            for (std::size_t i = 0; i < entries->size(); ++i) {
                // If a row cannot be created the loop ends, and the rows made so far stay on the
                // board.
                eng::GameObject* row = eng::Prefabs::instantiate(leaderBoardRowItem);
                if (!row) {
                    break;
                }
                row->transform().setParent(&leaderBoardContentPanel->transform(), true);
                row->setName("BoardItem" + std::to_string(i));
                const auto& entry = (*entries)[i];
                // The row prefab must have at least one child, with its text on the first, because
                // front() on an empty list is undefined.
                auto& cell = row->transform().children().front()->gameObject();
                if (auto* text = cell.getComponent<eng::UIText>()) {
                    text->text = std::to_string(i + 1) + "st - \"" + entry.displayName +
                                 "\" : " + std::to_string(entry.value) + "XP";
                    // Each row moves down from the prefab's own offset by its index. With a row
                    // height of 40, the first stays put and the third, at index 2, sits 80 lower.
                    text->offset.y -= leaderBoardRowHeight * static_cast<float>(i);
                }
                boardItems.push_back(row);
            }
        });
}

// The same button serves as login and logout: when nobody is logged in it swaps the profile panel
// for the login pad.
void MenuController::logout() {
    if (!_backendManager->isLoggedIn) {
        hideProfilePanel();
        showLoginPad();
        return;
    }
    // Comes before refreshDisplay, which chooses its texts and materials from the login state.
    _backendManager->LogOut();
    refreshDisplay();
    hideProfilePanel();
    // Lowering the flag lets the next login fetch a new list, and destroying the rows keeps that
    // list from being added below the old one.
    isLeaderBoardReceived = false;
    for (auto* row : boardItems) {
        eng::GameObject::destroy(row);
    }
    // The pointers must go too, or the next logout would destroy the same rows again.
    boardItems.clear();
}

// Second step of the Facebook login: the token is there, and the backend login follows. The
// loading canvas shown at the tap stays up until LoginSuccess or LoginError.
void MenuController::FacebookSuccess() {
    BackendRequester::LoginWithFacebook(this);
}

// Only the loading state is undone; the pad stays open so the player can choose another way in.
void MenuController::FacebookCancel() {
    hideLoading();
}

void MenuController::FacebookError(const std::string& errorMsg) {
    eng::Log::info("Facebook error : " + errorMsg);
    eng::Toast::show("Facebook error : " + errorMsg, 1, eng::ToastPosition::Bottom);
    hideLoading();
}

void MenuController::LoginSuccess() {
    // Set first, because refreshDisplay branches on it and would otherwise draw the logged-out
    // texts.
    _backendManager->isLoggedIn = true;
    refreshDisplay();
    hideLoginPad();
    eng::Log::info("Loggined succesfully");
}

// Serves guest and Facebook logins alike. The player sees the short message, the log gets the full
// report, and the pad's buttons return for another try.
void MenuController::LoginError(const BackendError& error) {
    std::string text = "Could not log in to the game server: " + error.errorMessage;
    eng::Log::info(error.GenerateErrorReport());
    eng::Toast::show(text, 1, eng::ToastPosition::Bottom);
    hideLoading();
}
