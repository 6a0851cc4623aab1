#pragma once

#include "game/shell/interfaces/IBackendLogin.h"
#include "game/shell/interfaces/IBackendRequest.h"

#include <functional>
#include <string>
#include <vector>

// The login chains and cloud transfers of the profile. Stateless: every operation takes the
// listener to tell, and answers arrive on the main loop; a listener that has gone by then is
// not told.
class BackendRequester {
  public:
    using IBackendLogin = Brassfield::Scripts::interfaces::IBackendLogin;
    using IBackendRequest = Brassfield::Scripts::interfaces::IBackendRequest;

    struct LeaderboardEntry {
        std::string displayName;
        int value = 0;
    };
    using LeaderboardDone =
        std::function<void(const std::vector<LeaderboardEntry>* entries, const BackendError* error)>;

    static void LoginAsGuest(IBackendLogin* listener);
    static void LoginWithFacebook(IBackendLogin* listener);
    static void setInitNewAccountData(IBackendLogin* listener, const std::string& loginMode);
    static void FinishLoginProcess(IBackendLogin* listener, const std::string& loginMode);
    static void updateUserPrefs(IBackendLogin* listener);
    // Uploads the profile and the "xp" statistic; the listener may be null.
    static void updateCloudData(IBackendRequest* listener);
    static void updateDisplayName(const std::string& name);
    // The best `count` players of the statistic, from the first place.
    static void getLeaderboard(const std::string& statistic, int count, LeaderboardDone done);
    static std::string Truncate(const std::string& value, std::size_t maxLength);

    static constexpr std::size_t maxDisplayNameLength = 25;
};
