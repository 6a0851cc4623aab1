#pragma once

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace eng {

class GameObject;

// The main loop of one program run. One engine exists at a time; it owns the frame order
// that every behaviour relies on:
//   1. queued service callbacks   2. fixed steps (fixedUpdate, physics, contacts)
//   3. input and pointer hooks    4. start, then update
//   5. waiting routines           6. lateUpdate, render, deferred destruction, pending scene load
class Engine {
  public:
    struct Options {
        std::uint64_t seed = 0;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine* current();

    void runFrame(float unscaledSeconds, std::span<const InputEvent> events = {});

    void setPhysics(std::unique_ptr<PhysicsWorld> world);
    PhysicsWorld* physics() const { return physics_.get(); }
    // Scaled time gathered since the last fixed step, which the next frame's steps start from.
    double fixedTimePending() const { return fixedAccumulator_; }
    void setFixedTimePending(double seconds) { fixedAccumulator_ = seconds; }
    void setRenderHook(std::function<void()> render) { render_ = std::move(render); }
    // Called at the start of every frame, after the clock advanced (audio bookkeeping and the like).
    void setFrameStartHook(std::function<void()> hook) { frameStart_ = std::move(hook); }

    // Hears every frame's time and input before the frame runs (recording a match).
    using FrameObserver = std::function<void(float unscaledSeconds, std::span<const InputEvent> events)>;
    void setFrameObserver(FrameObserver observer) { frameObserver_ = std::move(observer); }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    void runFixedSteps();
    void routinePointer();

    std::unique_ptr<PhysicsWorld> physics_;
    std::function<void()> render_;
    std::function<void()> frameStart_;
    FrameObserver frameObserver_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    GameObject* pointerTarget_ = nullptr;
    unsigned long long pointerTargetId_ = 0;
};

} // namespace eng
