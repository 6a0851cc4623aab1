/*
 * Switches an orthographic camera between the size remember() stored and the squared-screen size;
 * without a camera, both methods do nothing.
 */
#include "game/shell/OrthoCameraResolutionManager.h"

void OrthoCameraResolutionManager::remember() {
    if (cam) {
        normalOrthographicSize_ = cam->orthographicSize;
    }
}

void OrthoCameraResolutionManager::fit(bool squaredScreen) {
    if (cam && cameraType == 0) {
        cam->orthographicSize = squaredScreen ? squareOrthographicSize : normalOrthographicSize_;
    }
}
