#pragma once

#include <memory>
#include <string>

namespace eng {
class Texture;
}

// The login state of the whole run: one instance, made on first use, kept until the program ends.
class BackendManager {
  public:
    static BackendManager& GetInstanse();

    // Marks the player logged out and wipes the device's profile: every preference key.
    void LogOut();

    std::string backendId;
    bool isLoggedIn = false;
    std::string playerName;
    std::string facebookId;
    std::shared_ptr<eng::Texture> avatarMy;
    std::string avatarMyUrl;
    std::shared_ptr<eng::Texture> opponentAvatar;
    std::string opponentAvatarUrl;
    std::string leaderboardStatisticName = "xp";

  private:
    BackendManager() = default;
};
