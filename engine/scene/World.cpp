#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace eng {
namespace {

struct Registry {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> live;
    int batchDepth = 0;
    std::vector<Behaviour*> pending; // created inside a batch, hooks not yet run
};

Registry& registry() {
    static Registry r;
    return r;
}

int depthOf(const GameObject& object) {
    int depth = 0;
    for (auto* p = object.transform().parent(); p; p = p->parent()) {
        ++depth;
    }
    return depth;
}

// A snapshot: hooks may add components to the object while the caller walks the list.
std::vector<Behaviour*> behavioursOf(const GameObject& object) {
    std::vector<Behaviour*> out;
    for (const auto& component : object.components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            out.push_back(behaviour);
        }
    }
    return out;
}

void collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.transform().children()) {
        collectSubtree(child->gameObject(), out);
    }
}

} // namespace

GameObject* World::add(std::unique_ptr<GameObject> object) {
    auto& r = registry();
    GameObject* raw = object.get();
    r.owned.push_back(std::move(object));
    r.live.push_back(raw);
    return raw;
}

const std::vector<GameObject*>& World::liveObjects() {
    return registry().live;
}

void World::beginBatch() {
    ++registry().batchDepth;
}

void World::endBatch() {
    auto& r = registry();
    if (--r.batchDepth > 0) {
        return;
    }
    // Hooks may create further objects; those run their own hooks at once.
    auto pending = std::move(r.pending);
    r.pending.clear();
    for (auto* behaviour : pending) {
        behaviour->pendingCreation_ = false;
    }
    for (auto* behaviour : pending) {
        if (!behaviour->gameObject().isDestroyed() && behaviour->gameObject().activeInHierarchy()) {
            activate(*behaviour);
        }
    }
}

void World::onComponentAttached(GameObject& object, Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) {
        return;
    }
    auto& r = registry();
    if (r.batchDepth > 0) {
        behaviour->pendingCreation_ = true;
        r.pending.push_back(behaviour);
    } else if (object.activeInHierarchy()) {
        activate(*behaviour);
    }
}

void World::activate(Behaviour& behaviour) {
    if (behaviour.pendingCreation_) {
        return;
    }
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        behaviour.awake();
    }
    // awake may have deactivated the object or disabled the behaviour
    if (behaviour.enabled_ && !behaviour.enableNotified_ && behaviour.gameObject().activeInHierarchy()) {
        behaviour.enableNotified_ = true;
        behaviour.onEnable();
    }
}

void World::deactivate(Behaviour& behaviour) {
    RoutineScheduler::stopAllOf(behaviour);
    if (behaviour.enableNotified_) {
        behaviour.enableNotified_ = false;
        behaviour.onDisable();
    }
}

void World::onActiveChanged(GameObject& object, bool wasActive) {
    bool nowActive = object.activeInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (auto* member : subtree) {
        if (member != &object && !member->activeSelf()) {
            continue; // stays inactive either way (its own children are skipped through activeInHierarchy
                      // below)
        }
        if (member->activeInHierarchy() != nowActive) {
            continue;
        }
        for (auto* behaviour : behavioursOf(*member)) {
            nowActive ? activate(*behaviour) : deactivate(*behaviour);
        }
    }
}

void World::onEnabledChanged(Behaviour& behaviour) {
    if (!behaviour.awoken_ || !behaviour.gameObject().activeInHierarchy()) {
        return;
    }
    if (behaviour.enabled_ && !behaviour.enableNotified_) {
        behaviour.enableNotified_ = true;
        behaviour.onEnable();
    } else if (!behaviour.enabled_ && behaviour.enableNotified_) {
        behaviour.enableNotified_ = false;
        behaviour.onDisable();
    }
}

void World::forEachActiveBehaviour(const std::function<void(Behaviour&)>& hook) {
    auto& live = registry().live;
    size_t objectCount = live.size();
    for (size_t i = 0; i < objectCount && i < live.size(); ++i) {
        GameObject* object = live[i];
        if (object->isDestroyed() || !object->activeInHierarchy()) {
            continue;
        }
        size_t componentCount = object->components().size();
        for (size_t c = 0; c < componentCount; ++c) {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components()[c].get());
            if (behaviour && behaviour->enabled_ && behaviour->awoken_ && !behaviour->pendingCreation_ &&
                object->activeInHierarchy()) {
                hook(*behaviour);
            }
        }
    }
}

void World::runStarts() {
    forEachActiveBehaviour([](Behaviour& b) {
        if (!b.started_) {
            b.started_ = true;
            b.start();
        }
    });
}

void World::fixedUpdate() {
    forEachActiveBehaviour([](Behaviour& b) {
        if (b.started_) {
            b.fixedUpdate();
        }
    });
}

void World::update() {
    forEachActiveBehaviour([](Behaviour& b) {
        if (b.started_) {
            b.update();
        }
    });
}

void World::lateUpdate() {
    forEachActiveBehaviour([](Behaviour& b) {
        if (b.started_) {
            b.lateUpdate();
        }
    });
}

void World::destroyNow(std::vector<GameObject*> doomed) {
    // Hooks first, while every object still exists; then free children before their parents.
    for (auto* object : doomed) {
        bool active = object->activeInHierarchy();
        for (auto* behaviour : behavioursOf(*object)) {
            RoutineScheduler::stopAllOf(*behaviour);
            if (active) {
                deactivate(*behaviour);
            }
            if (behaviour->awoken_) {
                behaviour->onDestroy();
            }
        }
    }
    std::stable_sort(doomed.begin(), doomed.end(),
                     [](GameObject* a, GameObject* b) { return depthOf(*a) > depthOf(*b); });
    auto& r = registry();
    for (auto* object : doomed) {
        for (auto* behaviour : behavioursOf(*object)) {
            RoutineScheduler::stopAllOf(*behaviour); // onDestroy may have started one
            r.pending.erase(std::remove(r.pending.begin(), r.pending.end(), behaviour), r.pending.end());
        }
        r.live.erase(std::remove(r.live.begin(), r.live.end(), object), r.live.end());
        auto owner = std::find_if(r.owned.begin(), r.owned.end(),
                                  [object](const auto& p) { return p.get() == object; });
        if (owner != r.owned.end()) {
            r.owned.erase(owner);
        }
    }
}

void World::flushDestroyed() {
    std::vector<GameObject*> doomed;
    for (auto* object : registry().live) {
        if (object->isDestroyed()) {
            doomed.push_back(object);
        }
    }
    if (!doomed.empty()) {
        destroyNow(std::move(doomed));
    }
}

void World::destroyAll(bool includingPersistent) {
    // onDestroy may create objects; they belong to what is ending, so go round until none is left
    constexpr int kMaximumRounds = 16;
    for (int round = 0;; ++round) {
        std::vector<GameObject*> doomed;
        for (auto* object : registry().live) {
            if (includingPersistent || !object->survivesSceneChange()) {
                doomed.push_back(object);
            }
        }
        if (doomed.empty()) {
            break;
        }
        if (round == kMaximumRounds) {
            Log::error(cat("Destroying objects keeps creating new ones; ", doomed.size(), " are left"));
            break;
        }
        destroyNow(std::move(doomed));
    }
    if (includingPersistent) {
        registry().pending.clear();
        registry().batchDepth = 0;
    }
}

} // namespace eng
