/*
 * Disconnects from the room service when tapped, waits half a second and loads the set-up scene.
 */
#include "game/online/OnlineCancelButton.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "services/rooms/RealtimeService.h"

void OnlineCancelButton::awake() {
    // The button is registered under its own object's name, so renaming the object does not break
    // it.
    onButton(gameObject().name(), TapButton{.action = [this] { startRoutine(cancel()); }});
}

eng::Routine OnlineCancelButton::cancel() {
    eng::Log::info("Clicked on: " + gameObject().name());
    if (auto* service = RealtimeService::instance(); service && service->isConnected()) {
        service->disconnect();
    }
    // Gives the disconnect time to go through before the scene changes.
    co_await eng::waitSeconds(0.5f);
    eng::SceneManager::loadScene("Config-c#");
}
