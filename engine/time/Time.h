#pragma once

namespace eng {

// Frame clock of the engine. Scaled values follow timeScale; inside fixedUpdate deltaTime()
// reads the fixed step, as the physics code expects.
class Time {
  public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();         // scaled seconds since the engine started
    static double unscaledTime(); // real (or headless) seconds since the engine started
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    static long long frameCount();

    // Scaled time advances at most this much a frame: after a stall the game slows down rather
    // than jumping. Unscaled time stays real.
    static constexpr float kMaximumDeltaTime = 0.333f;

    // The whole clock, so a run can be resumed from any moment (replays).
    struct Snapshot {
        float unscaledDelta = 0;
        float delta = 0;
        double scaledTime = 0;
        double realTime = 0;
        float scale = 1;
        float fixedStep = 0.02f;
        int targetFps = 30;
        long long frames = 0;
    };
    static Snapshot snapshot();
    static void restore(const Snapshot& snapshot);

  private:
    friend class Engine;
    static void reset();
    static void beginFrame(float unscaledFrameSeconds);
    static void setInFixedStep(bool inside);
};

} // namespace eng
