/*
 * Each button tap flips a 0/1 flag and sets the shadows of the light on the same object to match;
 * awake itself does not touch the light.
 */
#include "game/pitch/SunShadowController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

void SunShadowController::awake() {
    onButton("SunShadowBtn", TapButton{.action = [this] { toggle(); }});
}

void SunShadowController::toggle() {
    shadowState = shadowState == 1 ? 0 : 1;
    if (auto* light = gameObject().getComponent<eng::Light>()) {
        light->shadows = shadowState == 1 ? eng::LightShadows::Soft : eng::LightShadows::None;
    }
    eng::Log::info(eng::cat("Shadow is: ", shadowState));
}
