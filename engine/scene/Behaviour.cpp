/*
 * Connects a behaviour to World, which hears of changes to its enabled flag, and to
 * RoutineScheduler, which runs its routines.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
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
    if (!gameObject().activeInHierarchy()) {
        Log::error(cat("Routine couldn't be started because the game object '", gameObject().name(),
                       "' is inactive"));
        // Real ids start at 1, so 0 means that nothing was started.
        return 0;
    }
    // An object awaiting destruction can still be active, so this needs its own test; it refuses
    // without logging.
    if (gameObject().isDestroyed()) {
        return 0;
    }
    return RoutineScheduler::start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineId id) {
    RoutineScheduler::stop(id);
}
void Behaviour::stopAllRoutines() {
    // This includes children awaited by its routines, since they run under the same owner.
    RoutineScheduler::stopAllOf(*this);
}

} // namespace eng
