#pragma once

#include "engine/input/Input.h"

#include <functional>
#include <optional>
#include <vector>

namespace eng {

class Engine;

// Runs frames of a fixed length without window or sound, so the same seed and input repeat frame for frame.
class HeadlessRunner {
  public:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;

    struct Limits {
        std::optional<double> seconds;  // unscaled seconds to run
        std::function<bool()> stopWhen; // checked after every frame
        double safetySeconds = 3600;    // never run longer than this without a stop
        // While true, each frame waits for the real clock to reach its end, so a run that talks to
        // another device keeps that device's pace.
        std::function<bool()> pacedToRealTime;
    };

    // Input of the frame that ends at the given unscaled time (a script, a bot, or both).
    using InputSource = std::function<std::vector<InputEvent>(double frameEnd)>;

    // Returns the number of frames run.
    static long long run(Engine& engine, const InputSource& input, const Limits& limits);
};

} // namespace eng
