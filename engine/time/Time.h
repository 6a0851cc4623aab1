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

  private:
    friend class Engine;
    static void reset();
    static void beginFrame(float unscaledFrameSeconds);
    static void setInFixedStep(bool inside);
};

} // namespace eng
