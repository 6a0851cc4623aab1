#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Every hook the engine calls on a Recorder, as "<object name>.<hook>", in call order.
inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> lines;
    return lines;
}

inline void note(std::string line) {
    hookLog().push_back(std::move(line));
}

// A behaviour that writes each hook to the hook log and then runs the action set for that hook.
class Recorder : public eng::Behaviour {
  public:
    using Actions = std::map<std::string, std::function<void(Recorder&)>>;

    Recorder() = default;
    explicit Recorder(Actions actions) : actions_(std::move(actions)) {}

    void awake() override { hook("awake"); }
    void onEnable() override { hook("onEnable"); }
    void start() override { hook("start"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void update() override { hook("update"); }
    void lateUpdate() override { hook("lateUpdate"); }
    void onDisable() override { hook("onDisable"); }
    void onDestroy() override { hook("onDestroy"); }
    void onMouseDown() override { hook("onMouseDown"); }
    void onMouseDrag() override { hook("onMouseDrag"); }
    void onMouseUp() override { hook("onMouseUp"); }

  private:
    void hook(const std::string& name) {
        note(gameObject().name() + "." + name);
        if (auto found = actions_.find(name); found != actions_.end()) {
            found->second(*this);
        }
    }

    Actions actions_;
};

// An object named `name` with a Recorder, optionally under `parent`.
inline eng::GameObject* recorded(const std::string& name, Recorder::Actions actions = {},
                                 eng::GameObject* parent = nullptr) {
    auto* object = eng::GameObject::create(name);
    if (parent) {
        object->transform().setParent(&parent->transform(), false);
    }
    object->addComponent<Recorder>(std::move(actions));
    return object;
}

// Any live object by name, active or not.
inline eng::GameObject* named(const std::string& name) {
    for (auto* object : eng::World::liveObjects()) {
        if (object->name() == name) {
            return object;
        }
    }
    return nullptr;
}
