#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace eng {
namespace {

// Behaviours that take one hook, in the order the frame reaches them. A pass walks it by index and,
// when a hook changed the list, finds its place again by that order.
struct HookList {
    std::vector<Behaviour*> items;
    std::uint64_t version = 0;

    static bool before(const Behaviour* a, const Behaviour* b) { return a->visitOrder() < b->visitOrder(); }
    void insert(Behaviour& behaviour) {
        items.insert(std::upper_bound(items.begin(), items.end(), &behaviour, before), &behaviour);
        ++version;
    }
    void erase(Behaviour& behaviour) {
        auto at = std::lower_bound(items.begin(), items.end(), &behaviour, before);
        if (at != items.end() && *at == &behaviour) {
            items.erase(at);
            ++version;
        }
    }
    size_t after(std::pair<unsigned long long, std::uint64_t> order) const {
        return static_cast<size_t>(
            std::upper_bound(items.begin(), items.end(), order,
                             [](const auto& key, const Behaviour* b) { return key < b->visitOrder(); }) -
            items.begin());
    }
};

struct Registry {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> live; // by id, which is creation order
    // the live objects of each tag, by id, so a lookup by tag never walks every object
    std::unordered_map<std::string, std::vector<GameObject*>> tagged;
    int batchDepth = 0;
    std::vector<Behaviour*> pending;                // created inside a batch, hooks not yet run
    HookList starting;                              // awoken, not yet started
    HookList fixedUpdating, updating, lateUpdating; // started, hook not known to be empty
    bool destroyRequested = false;                  // since the last flush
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

bool lowerId(const GameObject* object, unsigned long long wanted) {
    return object->id() < wanted;
}

void collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.transform().children()) {
        collectSubtree(child->gameObject(), out);
    }
}

// One pass of a hook with the rules of a walk over every object in creation order: objects created
// meanwhile wait for the next frame; an object's components are those it has when the walk reaches it;
// an object destroyed or inactive when reached is skipped; each behaviour must be enabled and its object
// active when its turn comes.
template <typename Visit> void pass(HookList& list, Visit visit) {
    const unsigned long long newest = GameObject::newestId();
    unsigned long long reached = 0;
    std::uint64_t serialBound = 0;
    bool skipObject = false;
    for (size_t i = 0; i < list.items.size();) {
        Behaviour* behaviour = list.items[i];
        const GameObject& object = behaviour->gameObject();
        const auto order = behaviour->visitOrder();
        if (order.first > newest) {
            break;
        }
        if (order.first != reached) {
            reached = order.first;
            serialBound = Component::nextSerial();
            skipObject = object.isDestroyed() || !object.activeInHierarchy();
        }
        if (skipObject || order.second >= serialBound || !behaviour->enabled() ||
            !object.activeInHierarchy()) {
            ++i;
            continue;
        }
        const std::uint64_t version = list.version;
        visit(*behaviour);
        i = list.version == version ? i + 1 : list.after(order);
    }
}

} // namespace

GameObject* World::add(std::unique_ptr<GameObject> object) {
    auto& r = registry();
    GameObject* raw = object.get();
    r.owned.push_back(std::move(object));
    r.live.push_back(raw);
    r.tagged[raw->tag()].push_back(raw); // the newest id: it goes last
    return raw;
}

const std::vector<GameObject*>& World::liveObjects() {
    return registry().live;
}

bool World::isLive(const GameObject* object, unsigned long long id) {
    const auto& live = registry().live;
    auto at = std::lower_bound(live.begin(), live.end(), id, lowerId);
    return object && at != live.end() && *at == object && object->id() == id;
}

const std::vector<GameObject*>& World::tagged(const std::string& tag) {
    static const std::vector<GameObject*> none;
    const auto& byTag = registry().tagged;
    auto found = byTag.find(tag);
    return found == byTag.end() ? none : found->second;
}

void World::onTagChanged(GameObject& object, const std::string& previous) {
    if (!isLive(&object, object.id())) {
        return; // not (or no longer) one of the world's objects
    }
    auto& byTag = registry().tagged;
    if (auto old = byTag.find(previous); old != byTag.end()) {
        std::erase(old->second, &object);
        if (old->second.empty()) {
            byTag.erase(old);
        }
    }
    auto& members = byTag[object.tag()];
    members.insert(std::lower_bound(members.begin(), members.end(), object.id(), lowerId), &object);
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
    const auto& behaviours = object.behaviours();
    if (behaviours.empty() || behaviours.back() != &component) {
        return;
    }
    Behaviour& behaviour = *behaviours.back();
    auto& r = registry();
    if (r.batchDepth > 0) {
        behaviour.pendingCreation_ = true;
        r.pending.push_back(&behaviour);
    } else if (object.activeInHierarchy()) {
        activate(behaviour);
    }
}

void World::activate(Behaviour& behaviour) {
    if (behaviour.pendingCreation_) {
        return;
    }
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        if (!behaviour.started_ && !behaviour.inStartList_) {
            behaviour.inStartList_ = true;
            registry().starting.insert(behaviour);
        }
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
        // a snapshot: hooks may add components to the object
        const std::vector<Behaviour*> behaviours = member->behaviours();
        for (auto* behaviour : behaviours) {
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

void World::runStarts() {
    auto& r = registry();
    pass(r.starting, [&r](Behaviour& b) {
        b.started_ = true;
        b.inStartList_ = false;
        r.starting.erase(b);
        r.fixedUpdating.insert(b);
        r.updating.insert(b);
        r.lateUpdating.insert(b);
        b.start();
    });
}

namespace {

// Runs one update hook; behaviours whose hook turned out to be the empty default leave its list.
template <typename Call> void updatePass(HookList& list, unsigned char hookBit, Call call) {
    bool anyEmpty = false;
    pass(list, [&](Behaviour& b) {
        call(b);
        anyEmpty = anyEmpty || (b.emptyHooks() & hookBit) != 0;
    });
    if (anyEmpty) {
        std::erase_if(list.items, [hookBit](const Behaviour* b) { return (b->emptyHooks() & hookBit) != 0; });
        ++list.version;
    }
}

} // namespace

void World::fixedUpdate() {
    updatePass(registry().fixedUpdating, Behaviour::kFixedUpdateHook, [](Behaviour& b) { b.fixedUpdate(); });
}

void World::update() {
    updatePass(registry().updating, Behaviour::kUpdateHook, [](Behaviour& b) { b.update(); });
}

void World::lateUpdate() {
    updatePass(registry().lateUpdating, Behaviour::kLateUpdateHook, [](Behaviour& b) { b.lateUpdate(); });
}

void World::forgetBehaviour(Behaviour& behaviour) {
    auto& r = registry();
    RoutineScheduler::stopAllOf(behaviour); // onDestroy may have started one
    std::erase(r.pending, &behaviour);
    if (behaviour.inStartList_) {
        r.starting.erase(behaviour);
    }
    if (behaviour.started_) {
        r.fixedUpdating.erase(behaviour);
        r.updating.erase(behaviour);
        r.lateUpdating.erase(behaviour);
    }
}

void World::destroyNow(std::vector<GameObject*> doomed) {
    // Hooks first, while every object still exists; then free children before their parents.
    for (auto* object : doomed) {
        bool active = object->activeInHierarchy();
        const std::vector<Behaviour*> behaviours = object->behaviours();
        for (auto* behaviour : behaviours) {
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
    std::unordered_set<GameObject*> ending(doomed.begin(), doomed.end());
    std::erase_if(r.live, [&ending](GameObject* o) { return ending.count(o) > 0; });
    std::unordered_set<std::string> tags;
    for (auto* object : doomed) {
        tags.insert(object->tag());
    }
    for (const auto& tag : tags) {
        auto members = r.tagged.find(tag);
        std::erase_if(members->second, [&ending](GameObject* o) { return ending.count(o) > 0; });
        if (members->second.empty()) {
            r.tagged.erase(members);
        }
    }
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> freeing;
    for (auto& owned : r.owned) {
        if (ending.count(owned.get()) > 0) {
            GameObject* raw = owned.get();
            freeing.emplace(raw, std::move(owned));
        }
    }
    std::erase_if(r.owned, [](const auto& owned) { return !owned; });
    for (auto* object : doomed) {
        for (auto* behaviour : object->behaviours()) {
            forgetBehaviour(*behaviour);
        }
        freeing.erase(object);
    }
}

void World::noteDestroyRequested() {
    registry().destroyRequested = true;
}

void World::flushDestroyed() {
    if (!std::exchange(registry().destroyRequested, false)) {
        return; // the usual frame: nothing to end, no walk over every object
    }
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
