#pragma once

#include "game/shell/TapScreen.h"

namespace eng {
class GameObject;
}

// The dialog of the lobby when there is no way to the room service: shown at start when the
// service cannot be reached, and when the connection fails or drops while connecting.
class ConnectionLostManager : public TapScreen {
  public:
    eng::GameObject* connectionLostPad = nullptr;
    eng::GameObject* loginPad = nullptr;

    ConnectionLostManager() : TapScreen(tapstyles::ConnectionLostManager) {}

    // The dialog kept alive across scenes, if there is one.
    static ConnectionLostManager* live();

    void awake() override;
    void onDestroy() override;

    void showConnectionLost();
    void disableDialog();
    void closeApp();

  private:
    void screenStart() override;

    static inline ConnectionLostManager* live_ = nullptr;
};
