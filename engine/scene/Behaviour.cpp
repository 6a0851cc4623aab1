#include "engine/scene/Behaviour.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    enabled_ = value;
    World::onEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

RoutineId Behaviour::startRoutine(Routine routine) {
    // An inactive object cannot run routines; the routine is dropped unstarted.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyed()) {
        return 0;
    }
    return RoutineScheduler::start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    RoutineScheduler::stop(id);
}
void Behaviour::stopAllRoutines() {
    RoutineScheduler::stopAllOf(*this);
}

} // namespace eng
