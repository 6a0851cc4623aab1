#pragma once

#include <string>

// Start-up of the advertising SDK.
class MobileAds {
  public:
    static void Initialize(const std::string& appId);
    // On iOS the app pauses while an advert covers it; the house adverts run on desktops, where the
    // game carries on underneath while the advert takes every tap.
    static void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    static bool initialized() { return !appId_.empty(); }

  private:
    static inline std::string appId_;
    static inline bool pauseOnBackground_ = false;
};
