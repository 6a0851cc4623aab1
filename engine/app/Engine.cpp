/*
 * Runs one frame at a time over state that is mostly static: clock, input, world, routines and
 * scene registry live outside the engine object, which resets some of them when built and clears
 * others when destroyed. The engine itself keeps the physics world, the hooks, the leftover
 * fixed-step time and the object under the pointer. Because the order inside a frame decides what
 * each behaviour sees, a moved call changes game results even when nothing fails.
 */
#include "engine/app/Engine.h"

#include "engine/core/Random.h"
#include "engine/core/ServiceQueue.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <vector>

namespace eng {
namespace {

// The engine built last. The destructor clears it only if it still points at the engine being
// destroyed.
Engine* currentEngine = nullptr;

void sendPointerHook(GameObject& target, void (Behaviour::*hook)()) {
    // an object pending destruction hears no more hooks
    if (!target.activeInHierarchy() || target.isDestroyed()) {
        return;
    }
    // the behaviours it has now: a hook may add more
    const std::vector<Behaviour*> behaviours = target.behaviours();
    for (auto* behaviour : behaviours) {
        // Asked right before each call, since an earlier hook in this loop may have disabled this
        // behaviour.
        if (behaviour->isActiveAndEnabled()) {
            (behaviour->*hook)();
        }
    }
}

} // namespace

Engine::Engine(Options options) {
    currentEngine = this;
    Time::reset();
    Input::reset();
    Random::seed(options.seed);
    ServiceQueue::clear();
}

// Objects go first, while the physics world still exists for their teardown. The queue is cleared
// after them, which also drops callbacks queued meanwhile, and the current-world pointer is unset
// before the world it points at is freed.
Engine::~Engine() {
    World::destroyAll(true);
    RoutineScheduler::clear();
    SceneManager::clearRegistry();
    ServiceQueue::clear();
    PhysicsWorld::setCurrent(nullptr);
    physics_.reset();
    if (currentEngine == this) {
        currentEngine = nullptr;
    }
}

Engine* Engine::current() {
    return currentEngine;
}

void Engine::setPhysics(std::unique_ptr<PhysicsWorld> world) {
    physics_ = std::move(world);
    PhysicsWorld::setCurrent(physics_.get());
}

// The observer runs before the clock moves, the frame-start hook after. Fixed steps come before
// this frame's events are applied.
void Engine::runFrame(float unscaledSeconds, std::span<const InputEvent> events) {
    if (frameObserver_) {
        frameObserver_(unscaledSeconds, events);
    }
    Time::beginFrame(unscaledSeconds);
    if (frameStart_) {
        frameStart_();
    }
    ServiceQueue::drain();
    runFixedSteps();
    Input::beginFrame(events);
    routinePointer();
    World::runStarts();
    World::update();
    RoutineScheduler::resumeReady();
    World::lateUpdate();
    if (render_) {
        render_();
    }
    World::flushDestroyed();
    SceneManager::performPendingLoad();
}

// Runs as many whole steps as the gathered time holds and keeps the rest. With a step of 0.02, a
// frame of 0.05 runs two steps and leaves 0.01; another 0.05 makes 0.06 and runs three. The 1e-9
// tolerance keeps a rounding error from delaying a step that is due, so the remainder can fall
// just below zero.
void Engine::runFixedSteps() {
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    Time::setInFixedStep(true);
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        World::fixedUpdate();
        if (physics_) {
            physics_->step(static_cast<float>(step));
        }
    }
    Time::setInFixedStep(false);
}

// A press picks the object under the pointer, and that object keeps the drag and release hooks
// even when the pointer leaves it. The id is kept beside the pointer to check that it still names
// the same live object.
void Engine::routinePointer() {
    bool targetAlive = World::isLive(pointerTarget_, pointerTargetId_);
    if (Input::getMouseButtonDown(0)) {
        pointerTarget_ = nullptr;
        targetAlive = false;
        Camera* camera = Camera::main();
        if (camera && physics_) {
            Vec3 mouse = Input::mousePosition();
            if (auto hit = physics_->raycast(camera->screenPointToRay({mouse.x, mouse.y}), camera->farClip)) {
                pointerTarget_ = hit->gameObject;
                pointerTargetId_ = hit->gameObject->id();
                targetAlive = true;
                sendPointerHook(*pointerTarget_, &Behaviour::onMouseDown);
            }
        }
    } else if (targetAlive && Input::getMouseButton(0)) {
        sendPointerHook(*pointerTarget_, &Behaviour::onMouseDrag);
    }
    if (Input::getMouseButtonUp(0)) {
        // Checked again because the press or drag hook just sent may have destroyed the target.
        if (targetAlive && World::isLive(pointerTarget_, pointerTargetId_)) {
            sendPointerHook(*pointerTarget_, &Behaviour::onMouseUp);
        }
        pointerTarget_ = nullptr;
    }
}

} // namespace eng
