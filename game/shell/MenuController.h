#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Prefabs.h"
#include "game/shell/TapScreen.h"
#include "game/shell/interfaces/IBackendLogin.h"
#include "game/shell/interfaces/IBackendRequest.h"
#include "game/shell/interfaces/IFacebookLogin.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class BackendManager;
namespace eng {
class Texture;
class UIImage;
class UIText;
} // namespace eng

// The main menu: the player's wins, coins and level, the game modes, the shops and options, the
// login pad for a player who is not logged in, and the profile panel with the leaderboard.
class MenuController : public TapScreen,
                       public Brassfield::Scripts::interfaces::IFacebookLogin,
                       public Brassfield::Scripts::interfaces::IBackendLogin,
                       public Brassfield::Scripts::interfaces::IBackendRequest {
  public:
    static inline bool canTap = false;
    static constexpr std::size_t maxPlayerNameLength = 12; // the lobby's name box
    static constexpr int leaderboardSize = 20;

    std::shared_ptr<eng::AudioClip> tapSfx, freeCoinSfx;
    eng::TextMesh *playerWins = nullptr, *playerMoney = nullptr, *playerLevel = nullptr,
                  *playerXpPoint = nullptr, *usernameTv = nullptr, *leaderBoardTitle = nullptr,
                  *profileButtonLabelUI = nullptr;
    eng::GameObject* playerXpBar = nullptr;
    eng::GameObject *loginPad = nullptr, *loadingCanvas = nullptr, *loginButtons = nullptr,
                    *profilePlane = nullptr, *leaderBoardCanvas = nullptr, *avatarCanvas = nullptr;
    eng::GameObject* logoutBtn = nullptr;
    // Offers to go back to an online match this device left without ending it (a crash, a restart).
    eng::GameObject* openMatchPlane = nullptr;
    eng::Material logoutBtn_materials[2];
    eng::UIText* leaderBoardLoadingTv = nullptr;
    eng::Prefabs::Factory leaderBoardRowItem;
    eng::GameObject* leaderBoardContentPanel = nullptr;
    eng::UIImage* avatar = nullptr;
    std::shared_ptr<eng::Texture> defaultAvatar;
    float leaderBoardRowHeight = 26; // pixels between rows, as the panel's layout stacks them

    std::string trimmedPlayerNameUI;
    eng::GameObject* adManager = nullptr;
    bool isLeaderBoardReceived = false;
    std::vector<eng::GameObject*> boardItems;

    MenuController();
    void awake() override;

    void FacebookSuccess() override;
    void FacebookCancel() override;
    void FacebookError(const std::string& errorMsg) override;
    void LoginSuccess() override;
    void LoginError(const BackendError& error) override;
    void RequestSuccess() override {}
    void RequestError(const BackendError&) override {}

    void refreshDisplay();
    void showProfilePanel();
    void hideProfilePanel();
    void showLoginPad();

  private:
    void screenUpdate() override;
    void hideLoginPad();
    void showLoading();
    void hideLoading();
    void registerButtons();
    // Mode keys in the order GameMode, IsLeague, IsTournament, IsPenalty, IsCrazyMode, IsOnline; -1 leaves
    // one. `interstitial`: the scene opens behind an interstitial advert.
    void modeButton(const char* name, std::array<int, 6> keys, const char* scene, bool interstitial = false);
    void logout();
    void requestLeaderboard();
    void loadAvatar();
    eng::Routine after(float seconds, std::function<void()> action);

    BackendManager* _backendManager = nullptr;
    bool leaderboardRequested_ = false;
};
