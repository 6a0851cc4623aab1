#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Other must stay the last Key, since its value sizes the key arrays.
constexpr size_t kKeyCount = static_cast<size_t>(Key::Other) + 1;

struct Finger {
    Vec2 position{};
    bool held = false;
    bool down = false;
    bool up = false;
    bool moved = false;
    // pressed and released within one frame: touches see Began now and Ended on the next frame
    bool endsNextFrame = false;
    bool endedLate = false;
};

struct InputState {
    std::map<int, Finger> fingers;
    std::array<bool, kKeyCount> keyHeld{}, keyDown{}, keyUp{};
    bool anyDown = false;
    Vec2 mouse{};
    int screenWidth = 1280;
    int screenHeight = 720;
    std::vector<std::pair<int, Input::Overlay>> overlays; // oldest first
    int lastOverlayId = 0;
};

InputState& state() {
    static InputState s;
    return s;
}

bool takenByOverlay(InputState& s, const InputEvent& event) {
    // a copy: an overlay may close (and remove itself) while it handles the event
    const auto overlays = s.overlays;
    return std::any_of(overlays.rbegin(), overlays.rend(),
                       [&](const auto& entry) { return entry.second(event); });
}

size_t keyIndex(Key key) {
    return static_cast<size_t>(key);
}

} // namespace

void Input::beginFrame(std::span<const InputEvent> events) {
    auto& s = state();
    std::erase_if(s.fingers,
                  [](const auto& entry) { return !entry.second.held && !entry.second.endsNextFrame; });
    for (auto& [id, finger] : s.fingers) {
        finger.down = finger.up = finger.moved = false;
        finger.endedLate = std::exchange(finger.endsNextFrame, false);
    }
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.anyDown = false;

    for (const auto& event : events) {
        if (takenByOverlay(s, event)) {
            continue;
        }
        auto& finger = s.fingers[event.finger];
        switch (event.type) {
        case InputEvent::Type::PointerDown:
            finger.position = event.position;
            finger.held = finger.down = true;
            finger.endedLate = false;
            s.anyDown = true;
            break;
        case InputEvent::Type::PointerMove:
            finger.moved = finger.moved || !(finger.position == event.position);
            finger.position = event.position;
            break;
        case InputEvent::Type::PointerUp:
            finger.position = event.position;
            finger.up = finger.held || finger.down;
            finger.endsNextFrame = finger.down;
            finger.held = false;
            break;
        case InputEvent::Type::KeyDown:
            // a held key's repeats are no new press
            if (!s.keyHeld[keyIndex(event.key)]) {
                s.keyDown[keyIndex(event.key)] = true;
                s.anyDown = true;
            }
            s.keyHeld[keyIndex(event.key)] = true;
            break;
        case InputEvent::Type::KeyUp:
            s.keyHeld[keyIndex(event.key)] = false;
            s.keyUp[keyIndex(event.key)] = true;
            break;
        }
        if (event.finger == 0 && event.type != InputEvent::Type::KeyDown &&
            event.type != InputEvent::Type::KeyUp) {
            s.mouse = event.position;
        }
    }
    // fingers that only moved in from nowhere (no press) are not touches
    std::erase_if(s.fingers, [](const auto& entry) {
        const Finger& f = entry.second;
        return !f.held && !f.up && !f.endedLate;
    });
}

int Input::addOverlay(Overlay overlay) {
    auto& s = state();
    s.overlays.emplace_back(++s.lastOverlayId, std::move(overlay));
    return s.lastOverlayId;
}

void Input::removeOverlay(int id) {
    std::erase_if(state().overlays, [id](const auto& entry) { return entry.first == id; });
}

void Input::reset() {
    auto& s = state();
    int w = s.screenWidth, h = s.screenHeight;
    const int lastOverlay = s.lastOverlayId; // a stale id never removes a newer overlay
    s = InputState{};
    s.lastOverlayId = lastOverlay;
    s.screenWidth = w;
    s.screenHeight = h;
}

bool Input::getMouseButtonDown(int button) {
    // Uses find() rather than [] because a query must not create a finger, which touchCount()
    // would count.
    auto it = state().fingers.find(0);
    return button == 0 && it != state().fingers.end() && it->second.down;
}

bool Input::getMouseButton(int button) {
    auto it = state().fingers.find(0);
    return button == 0 && it != state().fingers.end() && it->second.held;
}

bool Input::getMouseButtonUp(int button) {
    auto it = state().fingers.find(0);
    return button == 0 && it != state().fingers.end() && it->second.up;
}

Vec3 Input::mousePosition() {
    return {state().mouse.x, state().mouse.y, 0};
}

int Input::touchCount() {
    return static_cast<int>(state().fingers.size());
}

Touch Input::getTouch(int index) {
    int i = 0;
    for (const auto& [id, finger] : state().fingers) {
        if (i++ == index) {
            // The order decides: down wins over up, so a tap inside one frame is Began even though
            // getMouseButtonUp(0) is already true for finger 0.
            TouchPhase phase = finger.down                     ? TouchPhase::Began
                               : finger.up || finger.endedLate ? TouchPhase::Ended
                               : finger.moved                  ? TouchPhase::Moved
                                                               : TouchPhase::Stationary;
            return Touch{id, finger.position, phase};
        }
    }
    Log::error(cat("Touch ", index, " requested but only ", touchCount(), " touches are down"));
    return Touch{-1, {}, TouchPhase::Stationary};
}

bool Input::getKeyDown(Key key) {
    return state().keyDown[keyIndex(key)];
}
bool Input::getKey(Key key) {
    return state().keyHeld[keyIndex(key)];
}
bool Input::getKeyUp(Key key) {
    return state().keyUp[keyIndex(key)];
}
bool Input::anyKeyDown() {
    return state().anyDown;
}

namespace {
const std::map<std::string, Key>& keyNames() {
    static const std::map<std::string, Key> names{
        {"P", Key::P},           {"R", Key::R},         {"W", Key::W},           {"L", Key::L},
        {"Escape", Key::Escape}, {"Space", Key::Space}, {"Return", Key::Return}, {"F11", Key::F11},
        {"1", Key::Digit1},      {"2", Key::Digit2},    {"3", Key::Digit3},      {"4", Key::Digit4},
        {"Right", Key::Right}};
    return names;
}
} // namespace

Key Input::keyFromName(const std::string& name) {
    auto found = keyNames().find(name);
    return found == keyNames().end() ? Key::Other : found->second;
}

std::string Input::keyName(Key key) {
    for (const auto& [name, value] : keyNames()) {
        if (value == key) {
            return name;
        }
    }
    return "Other";
}

int Screen::width() {
    return state().screenWidth;
}
int Screen::height() {
    return state().screenHeight;
}
void Screen::setSize(int width, int height) {
    // At least 1 pixel, so code dividing by the size does not meet 0.
    state().screenWidth = std::max(1, width);
    state().screenHeight = std::max(1, height);
}

} // namespace eng
