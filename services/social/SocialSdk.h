#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// The social network's SDK as the game uses it, against the stand-in the back-end hosts. A real
// sign-in opens the system browser on the stand-in's page and takes the answer on a loopback
// address of this machine; for tests it can instead sign in as a given account, cancel, fail or
// never answer.
class SocialSdk {
  public:
    enum class Mode { Browser, Account, Cancel, Fail, Timeout };
    struct LoginResult {
        bool cancelled = false;
        std::string error; // empty on success
    };
    struct AccessToken {
        std::string tokenString;
        std::string userId;
    };
    struct GraphResult {
        std::string error;
        nlohmann::json resultDictionary;
        std::string rawResult;
    };

    // "browser", "account:USER:PASSWORD", "cancel", "fail:TEXT" or "timeout"; false for other text.
    static bool configure(const std::string& mode);
    static Mode mode() { return mode_; }

    static bool IsInitialized() { return initialized_; }
    static void Init(std::function<void()> done);
    static void ActivateApp();
    static bool IsLoggedIn() { return !token_.tokenString.empty(); }
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                         std::function<void(const LoginResult&)> done);
    static const AccessToken& currentAccessToken() { return token_; }
    // A graph query by path ("me?fields=first_name"), GET.
    static void API(const std::string& path, std::function<void(const GraphResult&)> done);
    static void LogOut() { token_ = {}; }
    static void reset();

  private:
    static void exchange(const std::string& code, std::function<void(const LoginResult&)> done);
    static void signInAsAccount(std::function<void(const LoginResult&)> done);
    static void signInWithBrowser(std::function<void(const LoginResult&)> done);

    static inline Mode mode_ = Mode::Browser;
    static inline std::string detail_;
    static inline std::string password_;
    static inline bool initialized_ = false;
    static inline AccessToken token_;
};
