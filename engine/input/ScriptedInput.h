#pragma once

#include "engine/input/Input.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// A timeline of input for tests and automation. Each line: "<seconds> <action> <arguments>",
// '#' starts a comment. Times are unscaled seconds since the run began, so a paused match
// (time scale 0) still receives its input. Actions:
//   down|move|up X Y             pointer (finger 0) at a screen pixel, origin bottom-left
//   down|move|up world X Y       pointer over a world point on the pitch plane (z = -0.5)
//   tap NAME                     press and, one frame later, release over a named object's middle
//                                (its collider's centre); whatever the camera ray there hits gets it
//   drag NAME X Y T              press on the centre of the named object, move within 0.2 s to the
//                                world point (X, Y) of the pitch plane, hold there T s, release
//   key NAME                     press and, one frame later, release a key (P, R, W, L, Escape, ...)
//   keydown|keyup NAME           press or release a key
class ScriptedInput {
  public:
    struct Action {
        double time = 0;
        std::string verb;
        std::vector<std::string> args;
        int line = 0;
    };

    // Parses a script; on a malformed line returns none with "line N: reason" in error.
    static std::optional<ScriptedInput> parse(const std::string& text, std::string& error);
    static std::optional<ScriptedInput> load(const std::filesystem::path& file, std::string& error);
    // Where `tap` aims at an object: a picture drawn over the screen by its box, a scene object
    // through the main camera (its collider's centre, else its position); none without a camera.
    static std::optional<Vec2> aimPoint(const GameObject& target);

    void add(Action action);
    // Events of every action due by `now`, plus releases held over from the previous frame.
    std::vector<InputEvent> eventsUntil(double now);
    bool finished() const { return actions_.empty() && followUps_.empty(); }

  private:
    void perform(const Action& action, std::vector<InputEvent>& out);
    void scheduleDrag(const Action& action, std::vector<InputEvent>& out);
    std::deque<Action> actions_;
    std::vector<InputEvent> followUps_;
};

} // namespace eng
