/*
 * Implements scene objects: their creation, tags, lookups, components and the active and destroyed
 * states they inherit from their parents. Those two states are cached in each object and refreshed
 * down the tree when a flag changes, so asking for them needs no walk up the parents. World holds
 * the objects and is told of new components and of changes in activity or tag. Ids and component
 * serials come from counters that only grow, which gives the frame its visiting order.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/World.h"

namespace eng {
namespace {
unsigned long long nextObjectId = 1;
std::uint64_t nextComponentSerial = 1;
} // namespace

Transform& Component::transform() const {
    return owner_->transform();
}

std::pair<unsigned long long, std::uint64_t> Component::visitOrder() const {
    return {owner_->id(), serial_};
}

std::uint64_t Component::nextSerial() {
    return nextComponentSerial;
}

unsigned long long GameObject::newestId() {
    return nextObjectId - 1;
}

GameObject::GameObject(std::string name, std::string tag)
    : name_(std::move(name)), tag_(std::move(tag)), id_(nextObjectId++), transform_(*this) {}

GameObject::~GameObject() {
    // Components go before the transform, so none outlives the object it reads.
    components_.clear();
}

GameObject* GameObject::create(std::string name, std::string tag) {
    return World::add(std::make_unique<GameObject>(std::move(name), std::move(tag)));
}

// Only marks the object; nothing is freed here. The refresh makes isDestroyed true at once for it
// and its descendants. Null and repeated requests are ignored.
void GameObject::destroy(GameObject* object) {
    if (object && !object->destroyRequested_) {
        object->destroyRequested_ = true;
        object->refreshHierarchyState();
        World::noteDestroyRequested();
    }
}

void GameObject::dontDestroyOnLoad(GameObject* object) {
    if (!object) {
        return;
    }
    Transform* root = &object->transform();
    while (root->parent()) {
        root = root->parent();
    }
    // The flag goes on the root because survivesSceneChange reads it there, so the whole tree is
    // kept, not just this object.
    root->gameObject().persistent_ = true;
}

// Trusts the parent's cached states, so they must be current before this runs; children are
// visited after their parent for the same reason. An object with activeSelf true under an inactive
// parent comes out inactive.
void GameObject::refreshHierarchyState() {
    const Transform* parent = transform_.parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    destroyedInHierarchy_ = destroyRequested_ || (parent && parent->gameObject().destroyedInHierarchy_);
    for (auto* child : transform_.children()) {
        child->gameObject().refreshHierarchyState();
    }
}

bool GameObject::survivesSceneChange() const {
    const Transform* root = &transform_;
    while (root->parent()) {
        root = root->parent();
    }
    return root->gameObject().persistent_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Taken before the refresh overwrites it. Under an inactive parent the state is false both
    // before and after, although activeSelf changed.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshHierarchyState();
    World::onActiveChanged(*this, wasActive);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Owner and serial must be set before attached() runs, because a component joining a sorted
    // list there is placed by visitOrder, which reads both.
    component->owner_ = this;
    component->serial_ = nextComponentSerial++;
    Component& raw = *component;
    components_.push_back(std::move(component));
    // the one type test a component ever gets; the frame then walks the kept lists
    if (auto* behaviour = dynamic_cast<Behaviour*>(&raw)) {
        behaviours_.push_back(behaviour);
    }
    raw.attached();
    World::onComponentAttached(*this, raw);
}

GameObject* GameObject::find(const std::string& name) {
    for (auto* object : World::liveObjects()) {
        if (object->name_ == name && object->activeInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) {
        return;
    }
    // The old tag is kept for World, since the object already carries the new one when the call is
    // made.
    std::string previous = std::exchange(tag_, std::move(tag));
    World::onTagChanged(*this, previous);
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    for (auto* object : World::tagged(tag)) {
        if (object->activeInHierarchy()) {
            return object;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    for (auto* object : World::tagged(tag)) {
        if (object->activeInHierarchy()) {
            found.push_back(object);
        }
    }
    return found;
}

} // namespace eng
