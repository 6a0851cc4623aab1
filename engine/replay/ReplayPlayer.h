#pragma once

#include "engine/replay/Recording.h"

#include <functional>

namespace eng {

class Engine;

// Plays a recording back through the main loop: the same frame times and the same input events,
// on the path scripted input takes.
class ReplayPlayer {
  public:
    explicit ReplayPlayer(Recording recording) : recording_(std::move(recording)) {}

    const Recording& recording() const { return recording_; }
    // Puts the engine where the recorded scene began (clock, random source, fixed time, screen).
    // Load the scene next; the preferences are the caller's to provide.
    void restoreStart(Engine& engine);

    bool finished() const { return run_ >= recording_.frames.size(); }
    long long framesPlayed() const { return played_; }
    long long frameCount() const { return recording_.frameCount(); }
    // The length of the next recorded frame (0 once finished).
    float nextFrameSeconds() const { return finished() ? 0 : recording_.frames[run_].seconds; }
    // The screen the game saw at the frame last played.
    ScreenSize screen() const { return screen_; }
    // Runs the next recorded frame; nothing once finished.
    void playFrame(Engine& engine);
    // Hears the index of each recorded frame (or run of frames) just before its first frame runs,
    // so what outside services handed the game then can be handed to it again.
    void setFrameHook(std::function<void(std::size_t recordedFrame)> hook) { frameHook_ = std::move(hook); }

  private:
    Recording recording_;
    std::size_t run_ = 0;       // the recorded frame (or run of frames) being played
    long long repeatsDone_ = 0; // frames of that run already played
    long long played_ = 0;
    ScreenSize screen_{};
    std::function<void(std::size_t)> frameHook_;
};

} // namespace eng
