/*
 * Keeps an object's size and height matched to the screen shape that CameraResolutionManager last
 * measured. The normal pose is recorded once at the start, and later frames refit only when the
 * squared answer changes.
 */
#include "game/shell/CameraResolutionFixer.h"

#include "engine/scene/GameObject.h"
#include "game/shell/CameraResolutionManager.h"

void CameraResolutionFixer::start() {
    normalScale = transform().localScale();
    normalPosition = transform().localPosition();
    fit();
}

void CameraResolutionFixer::update() {
    if (CameraResolutionManager::squared(CameraResolutionManager::screenRatio) != fitted_) {
        fit();
    }
}

void CameraResolutionFixer::fit() {
    fitted_ = CameraResolutionManager::squared(CameraResolutionManager::screenRatio);
    if (fitted_) {
        // Works from the recorded pose, not the current one, so repeated fits do not add up: a
        // scale of 2 gives 1.6 each time.
        transform().setLocalScale({0.8f * normalScale.x, 0.8f * normalScale.y, normalScale.z});
        transform().setLocalPosition({normalPosition.x, normalPosition.y + 0.2f, normalPosition.z});
    } else {
        transform().setLocalScale(normalScale);
        transform().setLocalPosition(normalPosition);
    }
}
