#pragma once

#include <functional>
#include <optional>

namespace eng {

class Engine;
class ScriptedInput;

// Runs frames of a fixed length without window or sound, so the same seed and input repeat frame for frame.
class HeadlessRunner {
  public:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;

    struct Limits {
        std::optional<double> seconds;  // unscaled seconds to run
        std::function<bool()> stopWhen; // checked after every frame
        double safetySeconds = 3600;    // never run longer than this without a stop
    };

    // Returns the number of frames run.
    static long long run(Engine& engine, ScriptedInput* script, const Limits& limits);
};

} // namespace eng
