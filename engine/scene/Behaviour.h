#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {

class Collider;
struct Collision;

// Game code: the engine calls these hooks in the order of the frame (see Engine::runFrame).
class Behaviour : public Component {
  public:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty defaults tell the engine the hook is not overridden, so it stops calling it; an
    // override must not call them.
    virtual void fixedUpdate() { emptyHooks_ |= kFixedUpdateHook; }
    virtual void update() { emptyHooks_ |= kUpdateHook; }
    virtual void lateUpdate() { emptyHooks_ |= kLateUpdateHook; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    // Pointer pressed on this object's collider, held (every frame), released.
    virtual void onMouseDown() {}
    virtual void onMouseDrag() {}
    virtual void onMouseUp() {}

    bool enabled() const { return enabled_; }
    // Disabling stops the update hooks; running routines carry on (they end with the object's deactivation).
    void setEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine at once up to its first wait; it then resumes once a frame after update.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Update hooks seen to be the empty default (bits below); the engine no longer calls those.
    unsigned char emptyHooks() const { return emptyHooks_; }
    static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;

  private:
    friend class World;
    unsigned char emptyHooks_ = 0;
    bool inStartList_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool pendingCreation_ = false;
};

} // namespace eng
