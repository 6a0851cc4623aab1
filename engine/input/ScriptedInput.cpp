/*
 * Turns a text timeline into pointer and key events and hands them out as time passes. parse()
 * checks every action and passes it to add(), which keeps the queue sorted by time; eventsUntil()
 * takes the due ones off the front and perform() turns them into events. Object names and world
 * points are looked up only when an action runs, so they follow the scene and camera of that
 * moment. Releases of taps and key strokes wait in a second list for the next eventsUntil() call,
 * while a drag queues its remaining steps as ordinary actions.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/UIImage.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace eng {
namespace {

constexpr float kPitchDepth = -0.5f;

// The eof test demands that the number uses up the whole text: "12" passes, "12px" and an empty
// string do not.
bool parseFloat(const std::string& text, float& out) {
    std::istringstream in(text);
    in >> out;
    return !in.fail() && in.eof();
}

// Gives none for arguments in neither form and for a world point without a main camera; perform()
// then sends no event for that action.
std::optional<Vec2> pointerPosition(const std::vector<std::string>& args) {
    float x = 0, y = 0;
    if (args.size() == 3 && args[0] == "world" && parseFloat(args[1], x) && parseFloat(args[2], y)) {
        Camera* camera = Camera::main();
        if (!camera) {
            Log::error("Script: no main camera to place a world point on the screen");
            return std::nullopt;
        }
        Vec3 screen = camera->worldToScreenPoint({x, y, kPitchDepth});
        return Vec2{screen.x, screen.y};
    }
    if (args.size() == 2 && parseFloat(args[0], x) && parseFloat(args[1], y)) {
        return Vec2{x, y};
    }
    return std::nullopt;
}

// An empty result means the arguments fit. perform() and scheduleDrag() index args without
// checking the count, so an action passed straight to add() must meet these rules too.
std::string checkArguments(const ScriptedInput::Action& action) {
    static const std::set<std::string> pointerVerbs{"down", "move", "up"};
    static const std::set<std::string> keyVerbs{"key", "keydown", "keyup"};
    if (pointerVerbs.count(action.verb)) {
        const auto& a = action.args;
        float v = 0;
        bool screen = a.size() == 2 && parseFloat(a[0], v) && parseFloat(a[1], v);
        bool world = a.size() == 3 && a[0] == "world" && parseFloat(a[1], v) && parseFloat(a[2], v);
        return screen || world ? "" : action.verb + " expects X Y or world X Y";
    }
    if (keyVerbs.count(action.verb)) {
        return action.args.size() == 1 ? "" : action.verb + " expects one key name";
    }
    if (action.verb == "tap") {
        return action.args.size() == 1 ? "" : "tap expects one object name";
    }
    if (action.verb == "drag") {
        const auto& a = action.args;
        float v = 0;
        // Each parse overwrites v, so the last test applies to the hold time alone; X and Y may be
        // negative.
        bool ok =
            a.size() == 4 && parseFloat(a[1], v) && parseFloat(a[2], v) && parseFloat(a[3], v) && v >= 0;
        return ok ? "" : "drag expects NAME X Y HOLD-SECONDS";
    }
    return "unknown action '" + action.verb + "'";
}

} // namespace

std::optional<Vec2> ScriptedInput::aimPoint(const GameObject& target) {
    if (const auto* image = target.getComponent<UIImage>()) {
        Vec2 size = image->size;
        // A width of zero or less stands for the texture's own pixel size, which then replaces the
        // height as well.
        if (size.x <= 0 && image->texture) {
            size = {static_cast<float>(image->texture->width()),
                    static_cast<float>(image->texture->height())};
        }
        const ScreenRect box = image->place(size);
        return (box.min + box.max) * 0.5f;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        return std::nullopt;
    }
    const auto* collider = target.getComponent<Collider>();
    Vec3 screen =
        camera->worldToScreenPoint(collider ? collider->worldCenter() : target.transform().position());
    return Vec2{screen.x, screen.y};
}

std::optional<ScriptedInput> ScriptedInput::parse(const std::string& text, std::string& error) {
    ScriptedInput script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find() gives npos and substr() keeps the whole line. A name with spaces
        // splits into several arguments, which tap and the key actions refuse.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string timeText;
        // Blank and comment-only lines are skipped but still counted, so the number in an error
        // matches the text.
        if (!(words >> timeText)) {
            continue;
        }
        Action action;
        action.line = number;
        std::istringstream timeIn(timeText);
        double time = 0;
        timeIn >> time;
        if (timeIn.fail() || !timeIn.eof() || time < 0) {
            error = "line " + std::to_string(number) + ": '" + timeText + "' is not a time in seconds";
            return std::nullopt;
        }
        action.time = time;
        if (!(words >> action.verb)) {
            error = "line " + std::to_string(number) + ": missing action";
            return std::nullopt;
        }
        for (std::string word; words >> word;) {
            action.args.push_back(word);
        }
        if (auto problem = checkArguments(action); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return std::nullopt;
        }
        script.add(std::move(action));
    }
    return script;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script '" + file.string() + "'";
        return std::nullopt;
    }
    std::stringstream content;
    content << in.rdbuf();
    auto parsed = parse(content.str(), error);
    if (!parsed) {
        error = file.string() + ": " + error;
    }
    return parsed;
}

void ScriptedInput::add(Action action) {
    // upper_bound places a new action after those of equal time, so actions of the same instant
    // run in the order they were added.
    auto at = std::upper_bound(actions_.begin(), actions_.end(), action.time,
                               [](double t, const Action& a) { return t < a.time; });
    actions_.insert(at, std::move(action));
}

std::vector<InputEvent> ScriptedInput::eventsUntil(double now) {
    // Held-over releases go out first, so a tap's release precedes any newly due press. The
    // clear() gives the moved-from vector a known state.
    std::vector<InputEvent> out = std::move(followUps_);
    followUps_.clear();
    // The slack lets an action run when rounding leaves `now` a hair below its time. The front is
    // read afresh on each turn, so drag steps that perform() queues and that are already due go
    // out in this same call.
    while (!actions_.empty() && actions_.front().time <= now + 1e-9) {
        // The action leaves the queue before it runs, because scheduleDrag() inserts into the
        // deque and would invalidate a reference to an element in it.
        Action action = std::move(actions_.front());
        actions_.pop_front();
        perform(action, out);
    }
    return out;
}

void ScriptedInput::scheduleDrag(const Action& action, std::vector<InputEvent>& out) {
    constexpr int kMoveSteps = 6;
    constexpr double kMoveSeconds = 0.2;
    GameObject* target = GameObject::find(action.args[0]);
    Camera* camera = Camera::main();
    if (!target || !camera) {
        Log::error("Script line " + std::to_string(action.line) + ": no active object '" + action.args[0] +
                   "' to drag");
        return;
    }
    float x = 0, y = 0, hold = 0;
    parseFloat(action.args[1], x);
    parseFloat(action.args[2], y);
    parseFloat(action.args[3], hold);
    Vec3 from = camera->worldToScreenPoint(target->transform().position());
    Vec3 to = camera->worldToScreenPoint({x, y, kPitchDepth});
    out.push_back(InputEvent{InputEvent::Type::PointerDown, 0, {from.x, from.y}, Key::Other});
    // The path is fixed now, in screen pixels, so the unit's own movement cannot bend it.
    auto screenAction = [&action](double time, const char* verb, Vec3 at) {
        return Action{time, verb, {toText(at.x), toText(at.y)}, action.line};
    };
    // A drag at 1.0 s with a hold of 0.5 s presses at once, moves at about 1.03, 1.07 and so on up
    // to 1.2, and releases at 1.7. The steps use the plain X Y form, so their pixels are taken as
    // they are.
    for (int step = 1; step <= kMoveSteps; ++step) {
        float t = static_cast<float>(step) / kMoveSteps;
        add(screenAction(action.time + kMoveSeconds * t, "move", Vec3::lerp(from, to, t)));
    }
    add(screenAction(action.time + kMoveSeconds + hold, "up", to));
}

void ScriptedInput::perform(const Action& action, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    if (action.verb == "down" || action.verb == "move" || action.verb == "up") {
        auto position = pointerPosition(action.args);
        if (!position) {
            return;
        }
        Type type = action.verb == "down"   ? Type::PointerDown
                    : action.verb == "move" ? Type::PointerMove
                                            : Type::PointerUp;
        out.push_back(InputEvent{type, 0, *position, Key::Other});
    } else if (action.verb == "drag") {
        scheduleDrag(action, out);
    } else if (action.verb == "tap") {
        GameObject* target = GameObject::find(action.args[0]);
        const auto point = target ? aimPoint(*target) : std::nullopt;
        if (!point) {
            Log::error("Script line " + std::to_string(action.line) + ": no active object '" +
                       action.args[0] + "' to tap");
            return;
        }
        // Aimed like a finger at the middle of what it sees; what is drawn there decides what it hits.
        out.push_back(InputEvent{Type::PointerDown, 0, *point, Key::Other});
        // Waiting in followUps_ keeps the release out of the batch that holds the press; it reuses
        // the pressed point even if the object has moved since.
        followUps_.push_back(InputEvent{Type::PointerUp, 0, *point, Key::Other});
    } else {
        Key key = Input::keyFromName(action.args[0]);
        if (action.verb != "keyup") {
            out.push_back(InputEvent{Type::KeyDown, 0, {}, key});
        }
        if (action.verb == "key") {
            followUps_.push_back(InputEvent{Type::KeyUp, 0, {}, key});
        } else if (action.verb == "keyup") {
            out.push_back(InputEvent{Type::KeyUp, 0, {}, key});
        }
    }
}

} // namespace eng
