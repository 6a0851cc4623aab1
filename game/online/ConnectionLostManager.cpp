/*
 * Switches between two pads, the connection dialog and the login pad, and keeps one dialog object
 * alive across scene loads. LoginManager reaches that object through live() when a connection
 * fails. The retry button swaps the pads back and calls LoginManager::connect() again.
 */
#include "game/online/ConnectionLostManager.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/online/LoginManager.h"
#include "services/rooms/RealtimeService.h"

ConnectionLostManager* ConnectionLostManager::live() {
    return live_;
}

void ConnectionLostManager::awake() {
    if (live_ && live_ != this) {
        // The dialog of an earlier visit lives on; one is enough.
        eng::GameObject::destroy(&gameObject());
        // Leaving here keeps the duplicate from taking over live_ and from registering its
        // buttons.
        return;
    }
    live_ = this;
    if (connectionLostPad) {
        connectionLostPad->setActive(false);
    }
    onButton("Btn-Retry", TapButton{.action = [this] {
                 // The dialog is hidden first, so that a failure reported by the new attempt can
                 // show it again.
                 disableDialog();
                 if (LoginManager::instance) {
                     LoginManager::instance->connect();
                 }
             }});
    onButton("Btn-Quit", TapButton{.action = [this] { closeApp(); }});
}

void ConnectionLostManager::onDestroy() {
    // A duplicate destroyed by awake() must not clear the pointer to the surviving dialog.
    if (live_ == this) {
        live_ = nullptr;
    }
}

void ConnectionLostManager::screenStart() {
    eng::GameObject::dontDestroyOnLoad(&gameObject());
    // Without a room service there is nothing to reach.
    if (!RealtimeService::instance()) {
        showConnectionLost();
    }
}

void ConnectionLostManager::showConnectionLost() {
    if (loginPad) {
        loginPad->setActive(false);
    }
    if (connectionLostPad) {
        connectionLostPad->setActive(true);
    }
}

void ConnectionLostManager::disableDialog() {
    if (connectionLostPad) {
        connectionLostPad->setActive(false);
    }
    if (loginPad) {
        loginPad->setActive(true);
    }
}

void ConnectionLostManager::closeApp() {
    eng::Log::info("Closing the game from the connection dialog");
    if (auto* engine = eng::Engine::current()) {
        engine->requestQuit();
    }
}
