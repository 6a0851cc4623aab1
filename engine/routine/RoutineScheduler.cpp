#include "engine/routine/RoutineScheduler.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace eng {
namespace {
RoutineId nextId = 1;
}

std::vector<RoutineScheduler::Entry>& RoutineScheduler::entries() {
    static std::vector<Entry> all;
    return all;
}

int& RoutineScheduler::runningDepth() {
    static int depth = 0;
    return depth;
}

RoutineId RoutineScheduler::start(Behaviour& owner, Routine routine) {
    auto handle = routine.release();
    if (!handle) {
        return 0;
    }
    handle.promise().owner = &owner;
    RoutineId id = nextId++;
    entries().push_back(Entry{id, &owner, handle, Time::frameCount()});
    resume(entries().size() - 1);
    sweep();
    return id;
}

void RoutineScheduler::resume(size_t index) {
    auto handle = entries()[index].handle;
    ++runningDepth();
    handle.resume();
    --runningDepth();
    // the vector may have grown while the routine ran: look the entry up again
    auto& entry = entries()[index];
    entry.suspendedFrame = Time::frameCount();
    if (handle.done()) {
        entry.cancelled = true;
        resumeParentOf(handle.promise().done.get());
    }
}

void RoutineScheduler::resumeParentOf(const bool* childDone) {
    // the parent carries on in the frame its child ends, as if the child's steps were its own
    for (size_t i = 0; i < entries().size(); ++i) {
        const auto& entry = entries()[i];
        const auto& wait = entry.handle.promise().wait;
        if (alive(entry) && wait.kind == Routine::Wait::Kind::Child && wait.childDone.get() == childDone) {
            resume(i);
            return;
        }
    }
}

bool RoutineScheduler::alive(const Entry& entry) {
    // an object whose destruction is pending runs no more hooks, and so no routines either
    return !entry.cancelled && !entry.owner->gameObject().isDestroyed();
}

bool RoutineScheduler::ready(const Entry& entry) {
    if (!alive(entry) || Time::frameCount() <= entry.suspendedFrame) {
        return false;
    }
    const auto& wait = entry.handle.promise().wait;
    switch (wait.kind) {
    case Routine::Wait::Kind::Frame: return true;
    case Routine::Wait::Kind::ScaledSeconds: return Time::time() + 1e-6 >= wait.until;
    case Routine::Wait::Kind::RealSeconds: return Time::unscaledTime() + 1e-6 >= wait.until;
    case Routine::Wait::Kind::Condition: return !wait.condition || wait.condition();
    case Routine::Wait::Kind::Child: return !wait.childDone || *wait.childDone;
    }
    return true;
}

void RoutineScheduler::resumeReady() {
    size_t count = entries().size(); // routines started while resuming wait for the next frame
    ++runningDepth();                // a wait condition may stop routines: keep the indices still
    for (size_t i = 0; i < count; ++i) {
        if (ready(entries()[i])) {
            resume(i);
        }
    }
    --runningDepth();
    sweep();
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& entry : entries()) {
        if (entry.id == id) {
            entry.cancelled = true;
        }
    }
    sweep();
}

void RoutineScheduler::stopAllOf(const Behaviour& owner) {
    for (auto& entry : entries()) {
        if (entry.owner == &owner) {
            entry.cancelled = true;
        }
    }
    sweep();
}

void RoutineScheduler::sweep() {
    // A routine may stop itself or its owner while it runs; its frame is freed once nothing runs.
    if (runningDepth() > 0) {
        return;
    }
    auto& all = entries();
    for (auto& entry : all) {
        if (entry.cancelled && entry.handle) {
            entry.handle.destroy();
            entry.handle = {};
        }
    }
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return !e.handle; }), all.end());
}

void RoutineScheduler::clear() {
    for (auto& entry : entries()) {
        entry.cancelled = true;
    }
    sweep();
}

size_t RoutineScheduler::count() {
    return static_cast<size_t>(
        std::count_if(entries().begin(), entries().end(), [](const Entry& e) { return !e.cancelled; }));
}

bool RoutineScheduler::isRunning(RoutineId id) {
    return std::any_of(entries().begin(), entries().end(),
                       [id](const Entry& e) { return e.id == id && !e.cancelled; });
}

} // namespace eng
