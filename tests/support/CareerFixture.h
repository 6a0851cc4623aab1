#pragma once

#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/MatchFixture.h"

#include <string>

// The career screens and matches: the match fixture, plus taps that report a missing object,
// pointer and key frames, and what a screen showed or opened.
class CareerFixture : public MatchFixture {
  protected:
    // Press and release over the named object, as a finger would; false when it is not there.
    bool tap(const std::string& name) {
        auto* object = eng::GameObject::find(name);
        auto* camera = eng::Camera::main();
        if (!object || !camera) {
            return false;
        }
        const eng::Vec3 at = camera->worldToScreenPoint(object->transform().position());
        pointer(eng::InputEvent::Type::PointerDown, {at.x, at.y});
        pointer(eng::InputEvent::Type::PointerUp, {at.x, at.y});
        return true;
    }

    void pointer(eng::InputEvent::Type type, eng::Vec2 at) {
        const eng::InputEvent event{type, 0, at, eng::Key::Other};
        engine_->runFrame(kFrame, {&event, 1});
    }

    void key(eng::Key which) {
        const eng::InputEvent down{eng::InputEvent::Type::KeyDown, 0, {}, which};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{eng::InputEvent::Type::KeyUp, 0, {}, which};
        engine_->runFrame(kFrame, {&up, 1});
    }

    // The screen asked for `scene`: it is running, or, while that scene has no builder yet, the
    // request was logged.
    static bool wentTo(const std::string& scene) {
        return eng::SceneManager::activeSceneName() == scene ||
               eng::Log::contains("Scene '" + scene +
                                  "' couldn't be loaded because it is not in the build list");
    }

    static std::string textOf(const std::string& name) {
        auto* object = eng::GameObject::find(name);
        auto* mesh = object ? object->getComponent<eng::TextMesh>() : nullptr;
        return mesh ? mesh->text : "<missing " + name + ">";
    }
};
