#pragma once

#include "game/shell/TapScreen.h"
#include "game/shell/interfaces/IBackendLogin.h"
#include "game/shell/interfaces/IFacebookLogin.h"

#include <string>

class BackendManager;

// The start-up screen: logs in again the way the player did last time, or shows the login pad
// (social network, guest, offline, exit); a finished login opens the main menu.
class InitManager : public TapScreen,
                    public Brassfield::Scripts::interfaces::IFacebookLogin,
                    public Brassfield::Scripts::interfaces::IBackendLogin {
  public:
    static inline bool canTap = false;
    static constexpr float facebookTimeoutSeconds = 30;

    eng::GameObject* loginPad = nullptr;
    eng::GameObject* loadingCanvas = nullptr;

    InitManager();
    void awake() override;

    void FacebookSuccess() override;
    void FacebookCancel() override;
    void FacebookError(const std::string& errorMsg) override;
    void LoginSuccess() override;
    void LoginError(const BackendError& error) override;

    bool facebookIsLoggingIn() const { return _facebookIsLoggingIn; }
    float facebookTimeout() const { return _facebookTimeout; }

  private:
    void screenStart() override;
    void screenUpdate() override;
    void showLoginPad();
    void showLoading();
    void startFacebookLogin();

    BackendManager* _backendManager = nullptr;
    std::string _logType;
    float _facebookTimeout = facebookTimeoutSeconds;
    bool _facebookIsLoggingIn = false;
};
