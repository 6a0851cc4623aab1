/*
 * Supplies the perspective camera's part of CameraFit, which decides when to measure and fit.
 */
#include "game/shell/CameraResolutionManager.h"

#include "engine/core/Text.h"

void CameraResolutionManager::awake() {
    // Must run first: it finds the camera and measures the screen, which the lines below log.
    CameraFit::awake();
    eng::Log::info(eng::cat("screenWidth: ", screenWidth));
    eng::Log::info(eng::cat("screenHeight: ", screenHeight));
    eng::Log::info(eng::cat("screenRatio: ", screenRatio));
    eng::Log::info(eng::cat("Camera Type: ", cameraType));
}

void CameraResolutionManager::remember() {
    // Runs before the first fit, so the kept angle is the camera's own and not the widened one.
    if (cam) {
        normalFieldOfView_ = cam->fieldOfView;
    }
}

void CameraResolutionManager::fit(bool squaredScreen) {
    if (cam && cameraType == 1) {
        cam->fieldOfView = squaredScreen ? squareFieldOfView : normalFieldOfView_;
    }
}
