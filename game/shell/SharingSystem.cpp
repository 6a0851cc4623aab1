/*
 * Answers a tap on its own collider by closing the gate, playing the camera sound and starting a
 * routine that captures the screen, waits, then shares the file by its full path.
 */
#include "game/shell/SharingSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "game/shell/DesktopOpener.h"
#include "game/shell/ServiceSettings.h"

#include <filesystem>

void SharingSystem::awake() {
    androidStoreLink = ServiceSettings::androidStoreLink();
    iOsStoreLink = ServiceSettings::iOsStoreLink();
}

void SharingSystem::onMouseUp() {
    if (!canTap()) {
        return;
    }
    // The style reopens the gate after 2 seconds, longer than the 1.5 second capture wait, so a
    // second tap cannot start a capture during that wait.
    closeGate();
    playSfx(cameraSfx);
    startRoutine(share());
}

eng::Routine SharingSystem::share() {
    const std::string fullPath = eng::Screenshot::dataFolder() + "/" + fileName;
    eng::Screenshot::capture(fileName);
    co_await eng::waitSeconds(captureWait);
    eng::Log::info("Save Completed!! " + fullPath);
    ShareImage(fullPath, gameTitle, gameTitle, "I'm enjoying " + gameTitle + " !!\n" + androidStoreLink);
}

void SharingSystem::ShareImage(const std::string& imageFileName, const std::string& subject,
                               const std::string&, const std::string& message) {
    std::error_code ec;
    // The error code overload makes a failed lookup count as no file instead of throwing.
    const bool exists = std::filesystem::exists(imageFileName, ec);
    eng::Log::info(std::string("File exist : ") + (exists ? "True" : "False"));
    eng::Log::info("Share \"" + subject + "\": " + message);
    // a capture that is not written yet is shared as the texts alone
    if (exists) {
        DesktopOpener::open(imageFileName);
    }
}
