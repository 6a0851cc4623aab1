/*
 * Builds the waits a routine can suspend on and starts child routines; RoutineScheduler later
 * tests the stored Wait to decide when to resume.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"

namespace eng {

bool Routine::suspendForChild(promise_type& parent, Routine child) {
    // Fetched before the move empties child; the shared flag outlives the child's coroutine frame.
    auto done = child.handle_.promise().done;
    RoutineScheduler::start(*parent.owner, std::move(child));
    if (*done) {
        return false; // finished without waiting: carry on at once
    }
    // Set only after start(), so a child that ends at once finds no parent waiting on it and
    // cannot resume one still suspending.
    parent.wait = Wait{Wait::Kind::Child, 0, {}, done};
    return true;
}

detail::WaitAwaiter nextFrame() {
    return {Routine::Wait{}};
}

detail::WaitAwaiter waitSeconds(float seconds) {
    // The deadline is fixed at the call: 2 seconds asked for at time 5 ends at 7.
    return {Routine::Wait{Routine::Wait::Kind::ScaledSeconds, Time::time() + seconds, {}, {}}};
}

detail::WaitAwaiter waitSecondsRealtime(float seconds) {
    return {Routine::Wait{Routine::Wait::Kind::RealSeconds, Time::unscaledTime() + seconds, {}, {}}};
}

detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {Routine::Wait{Routine::Wait::Kind::Condition, 0, std::move(condition), {}}};
}

} // namespace eng
