/*
 * Uploads the profile only while logged in, and passes no callback for the result.
 */
#include "game/progression/CloudSave.h"

#include "game/shell/BackendManager.h"
#include "game/shell/BackendRequester.h"

void CloudSave::saveProfile() {
    if (BackendManager::GetInstanse().isLoggedIn) {
        BackendRequester::updateCloudData(nullptr);
    }
}
