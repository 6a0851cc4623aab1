#pragma once

#include "engine/replay/Recording.h"

#include <functional>
#include <span>

namespace eng {

class Engine;

// Records a scene from the moment it is built: the engine's clock, random source, pending fixed
// time, screen and pointer at that moment, then each frame's time, input and screen size.
class Recorder {
  public:
    // Call just before the scene is built (its awake() may draw random numbers and read preferences).
    void begin(const Engine& engine, std::string program, std::string scene, std::uint64_t seed,
               std::map<std::string, PlayerPrefs::Value> prefs);
    bool recording() const { return recording_; }
    void frame(float unscaledSeconds, std::span<const InputEvent> events);
    // Lets a service write its share of the frame under way (of the start, before the first frame).
    void note(const std::string& service, const std::function<void(nlohmann::json&)>& edit);
    // Ends the recording with the state the run reports now.
    Recording finish(nlohmann::json finalState);

  private:
    Recording current_;
    bool recording_ = false;
    ScreenSize lastScreen_{};
};

} // namespace eng
