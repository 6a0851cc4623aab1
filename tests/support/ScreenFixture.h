#pragma once

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Box2DWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/BuildList.h"
#include "tests/support/TempPrefs.h"

#include <memory>

// A headless screen: a fresh store, an engine with every scene registered, frames, and taps that
// press and release over a named object as a finger would.
class ScreenFixture : public TempPrefs {
  protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    void SetUp() override {
        TempPrefs::SetUp();
        eng::Log::clear();
        engine_ = std::make_unique<eng::Engine>();
        engine_->setPhysics(std::make_unique<eng::Box2DWorld>());
        scenes::registerScenes();
    }
    void TearDown() override {
        engine_.reset();
        TempPrefs::TearDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->runFrame(kFrame);
        }
    }
    // Down on one frame, up on the next, over the object's middle.
    void tap(const char* name) {
        auto* object = eng::GameObject::find(name);
        ASSERT_NE(object, nullptr) << name;
        eng::Vec3 p = eng::Camera::main()->worldToScreenPoint(object->transform().position());
        const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{eng::InputEvent::Type::PointerUp, 0, {p.x, p.y}};
        engine_->runFrame(kFrame, {&up, 1});
    }

    // Down and up where a script's `tap NAME` aims (a picture over the screen by its box).
    void tapAimed(const char* name) {
        auto* object = eng::GameObject::find(name);
        ASSERT_NE(object, nullptr) << name << " is not showing";
        const auto point = eng::ScriptedInput::aimPoint(*object);
        ASSERT_TRUE(point) << name;
        const eng::InputEvent down{eng::InputEvent::Type::PointerDown, 0, *point};
        engine_->runFrame(kFrame, {&down, 1});
        const eng::InputEvent up{eng::InputEvent::Type::PointerUp, 0, *point};
        engine_->runFrame(kFrame, {&up, 1});
    }

    std::unique_ptr<eng::Engine> engine_;
};
