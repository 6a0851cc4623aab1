#pragma once

#include "game/online/RealtimeBehaviour.h"
#include "game/shell/TapScreen.h"

#include <string>
#include <string_view>

namespace eng {
class GameObject;
class TextMesh;
} // namespace eng

// The connecting screen ("Login-c#"): publishes this player's team, connects to the room service,
// joins a random room or opens one, and moves to the matchmaking screen once in a room.
class LoginManager : public RealtimeBehaviour<TapScreen> {
  public:
    static inline LoginManager* instance = nullptr;

    std::string gameVersion = "1";
    eng::GameObject* loginBtn = nullptr;
    eng::GameObject* status = nullptr;

    LoginManager() : RealtimeBehaviour(tapstyles::LoginManager) {}

    void awake() override;
    void onDestroy() override;

    // Publishes the player properties and, unless already connected, connects.
    void connect();

    void connectedToMaster() override;
    void joinRandomFailed(int code, const std::string& message) override;
    void joinedRoom() override;
    void rejoinFailed(const std::string& reason) override;
    void disconnected(RealtimeDisconnectCause cause) override;

  private:
    void screenStart() override;
    // The status line shows the current language's text of `key`.
    void showStatus(std::string_view key);
};
