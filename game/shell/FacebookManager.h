#pragma once

#include "game/shell/interfaces/IFacebookLogin.h"

#include <string>

// The social-network chain: SDK sign-in, the first name, the picture address. Stateless; what it
// learns goes to the login state (BackendManager) and the listener is told how it ended.
class FacebookManager {
  public:
    using IFacebookLogin = Brassfield::Scripts::interfaces::IFacebookLogin;

    static void GetFacebookToken(IFacebookLogin* listener);
    static void Login(IFacebookLogin* listener);
    static void GetPlayerName(IFacebookLogin* listener);
    static void GetProfilePicture(IFacebookLogin* listener);
    // The access token text of the signed-in user, for the back-end login.
    static std::string currentAccessToken();
};
