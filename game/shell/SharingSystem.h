#pragma once

#include "game/shell/TapScreen.h"

#include <memory>
#include <string>

// The share button: takes a screenshot ("gameshot.png" in the data folder) and hands it with a
// message to the platform's share. On this desktop the share opens the picture with the desktop's
// own handler and logs the message.
class SharingSystem : public TapScreen {
  public:
    static constexpr const char* fileName = "gameshot.png";
    static constexpr float captureWait = 1.5f;

    std::string gameTitle = "Brassfield";
    std::shared_ptr<eng::AudioClip> cameraSfx;
    std::string androidStoreLink, iOsStoreLink; // build settings

    SharingSystem() : TapScreen(tapstyles::SharingSystem) {}

    void awake() override;
    void onMouseUp() override;

    static void ShareImage(const std::string& imageFileName, const std::string& subject,
                           const std::string& title, const std::string& message);

  private:
    eng::Routine share();
};
