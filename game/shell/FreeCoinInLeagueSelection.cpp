/*
 * Offers a rewarded video with no waiting period: awake requests one and dims the button, and
 * screenUpdate then lights or dims it by whether a video is loaded. setLit switches the collider
 * and the opacity together, so a dimmed button has its collider off. A tap shows the video and
 * starts the delayed scene reload.
 */
#include "game/shell/FreeCoinInLeagueSelection.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/shell/AdvertManager.h"

FreeCoinInLeagueSelection::FreeCoinInLeagueSelection() : TapScreen(tapstyles::FreeCoinInLeagueSelection) {
    buttonAnimationSpeed = 0;
}

void FreeCoinInLeagueSelection::awake() {
    onButton("Btn-VideoAd", TapButton{.action =
                                          [this] {
                                              tapFlag = true;
                                              closeGate();
                                              if (auto* ads = AdvertManager::of(adManager)) {
                                                  eng::Log::info("Showing a video...");
                                                  ads->ShowRewardBasedVideo();
                                              }
                                              startRoutine(reloadLater());
                                          },
                                      .animate = false});
    collider_ = gameObject().getComponent<eng::Collider>();
    renderer_ = gameObject().getComponent<eng::MeshRenderer>();
    // Must follow the two lookups: setLit skips null pointers, so before them it would change
    // nothing.
    setLit(false);
    tapFlag = false;
    adManager = eng::GameObject::findWithTag(AdvertManager::objectTag);
    if (auto* ads = AdvertManager::of(adManager)) {
        ads->RequestRewardBasedVideo();
    }
}

void FreeCoinInLeagueSelection::setLit(bool lit) {
    if (collider_) {
        collider_->enabled = lit;
    }
    if (renderer_) {
        renderer_->material.colour = {1, 1, 1, lit ? 1.0f : 0.5f};
    }
}

void FreeCoinInLeagueSelection::screenStart() {
    sinceStart_ = 0;
}

void FreeCoinInLeagueSelection::screenUpdate() {
    sinceStart_ += eng::Time::deltaTime();
    auto* ads = AdvertManager::of(adManager);
    // Asked anew every frame, so the button dims again once no video is loaded. Without an ad
    // manager it stays dim.
    if (sinceStart_ >= enableAfterSeconds && ads) {
        setLit(ads->isRewardBasedVideoLoaded());
    }
}

eng::Routine FreeCoinInLeagueSelection::reloadLater() {
    // Leaves the video time to open before the reload, after which a new awake requests the next
    // one.
    co_await eng::waitSeconds(reloadAfterSeconds);
    eng::SceneManager::reloadActiveScene();
}
