/*
 * Works out whose picture this object stands for, then requests it and puts it on the renderer
 * when it arrives.
 */
#include "game/online/OnlineAvatar.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/progression/PrefKeys.h"
#include "services/rooms/RealtimeService.h"

void OnlineAvatar::start() {
    if (side != 0) {
        auto* service = RealtimeService::instance();
        if (eng::PlayerPrefs::getInt(prefkeys::GameMode) != 3 || !service || !service->currentRoom()) {
            gameObject().setActive(false);
            return;
        }
        // Both sides of the comparison may be false: side 2 on a device that is not the master
        // client gives false == false, which is Mine. Side 2 on the master client gives Opponent.
        whose = (side == 1) == service->isMasterClient() ? AvatarPictures::Whose::Mine
                                                         : AvatarPictures::Whose::Opponent;
    }
    // The callback uses this object after start has returned, so the object's life token goes with
    // the request.
    AvatarPictures::fetch(
        whose,
        [this](const std::shared_ptr<eng::Texture>& picture) {
            if (auto* renderer = gameObject().getComponent<eng::Renderer>()) {
                renderer->material.texture = picture;
                renderer->material.textureOffset = {0, 0};
                renderer->material.textureScale = {1, 1};
            }
        },
        lifeToken());
}
