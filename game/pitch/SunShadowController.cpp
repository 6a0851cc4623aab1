#include "game/pitch/SunShadowController.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

void SunShadowController::update() {
    if (!canTap || !eng::Input::getMouseButtonUp(0)) {
        return;
    }
    auto* camera = eng::Camera::main();
    if (!camera) {
        return;
    }
    eng::Vec3 pointer = eng::Input::mousePosition();
    auto hit = eng::Physics::raycast(*camera, {pointer.x, pointer.y});
    if (hit && hit->gameObject->name() == "SunShadowBtn") {
        startRoutine(toggle());
    }
}

eng::Routine SunShadowController::toggle() {
    canTap = false;
    shadowState = shadowState == 1 ? 0 : 1;
    if (auto* light = gameObject().getComponent<eng::Light>()) {
        light->shadows = shadowState == 1 ? eng::LightShadows::Soft : eng::LightShadows::None;
    }
    eng::Log::info(eng::cat("Shadow is: ", shadowState));
    co_await eng::waitSeconds(1);
    canTap = true;
}
