#include "game/shell/BackendManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "services/cloud/BackendClient.h"

BackendManager& BackendManager::GetInstanse() {
    static BackendManager instance;
    return instance;
}

void BackendManager::LogOut() {
    isLoggedIn = false;
    playerName.clear();
    avatarMy.reset();
    avatarMyUrl.clear();
    // The session ends with the login; the next call must log in again.
    BackendClient::setTicket({});
    eng::PlayerPrefs::deleteAll();
    eng::PlayerPrefs::save();
}
