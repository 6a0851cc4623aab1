#pragma once

#include "engine/routine/Routine.h"

#include <vector>

namespace eng {

// Runs every routine of every behaviour. Routines resume in the order they were started;
// a routine whose owner ends (destroyed, deactivated, scene left) is dropped without resuming.
class RoutineScheduler {
  public:
    static RoutineId start(Behaviour& owner, Routine routine);
    static void stop(RoutineId id);
    static void stopAllOf(const Behaviour& owner);
    static void resumeReady(); // once a frame
    static void clear();
    static size_t count();
    static bool isRunning(RoutineId id);

  private:
    struct Entry {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
        long long suspendedFrame;
        bool cancelled = false;
    };
    static bool alive(const Entry& entry);
    static bool ready(const Entry& entry);
    static void resumeParentOf(const bool* childDone);
    static void resume(size_t index);
    static void sweep();
    static std::vector<Entry>& entries();
    static int& runningDepth();
};

} // namespace eng
