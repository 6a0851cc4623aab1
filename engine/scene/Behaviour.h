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
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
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

  private:
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;
    bool pendingCreation_ = false;
};

} // namespace eng
