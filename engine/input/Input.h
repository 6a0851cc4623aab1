#pragma once

#include "engine/core/Math.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace eng {

enum class Key { P, R, W, L, Escape, Space, Return, F11, Digit1, Digit2, Digit3, Digit4, Right, Other };

// A raw input event of one frame. Finger 0 is the mouse (or the first touch).
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp } type;
    int finger = 0;
    Vec2 position{}; // pixels, origin at the bottom-left
    Key key = Key::Other;
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

// Input state sampled once a frame from the events that arrived since the last frame.
class Input {
  public:
    static bool getMouseButtonDown(int button); // pressed this frame (button 0 only)
    static bool getMouseButton(int button);     // held
    static bool getMouseButtonUp(int button);   // released this frame
    static Vec3 mousePosition();

    // A press released within one frame is a touch that Began; it reports Ended on the next frame.
    static int touchCount();
    // index below touchCount(); beyond it logs an error and gives a Stationary touch of finger -1
    static Touch getTouch(int index);

    static bool getKeyDown(Key key);
    static bool getKey(Key key);
    static bool getKeyUp(Key key);
    static bool anyKeyDown(); // any key or pointer press this frame

    static Key keyFromName(const std::string& name); // "P", "Escape", ...; Other when unknown
    static std::string keyName(Key key);             // the reverse; "Other" for Other

    // Something drawn over the game (an advert, a store's dialogue) sees each event first, the
    // newest overlay before older ones; an event one takes (returns true for) never reaches the game.
    using Overlay = std::function<bool(const InputEvent&)>;
    static int addOverlay(Overlay overlay);
    static void removeOverlay(int id);

    static void beginFrame(std::span<const InputEvent> events);
    static void reset(); // also removes the overlays
};

// Size of the screen (window) in pixels.
class Screen {
  public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

} // namespace eng
