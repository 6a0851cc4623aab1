/*
 * Builds one recording at a time. begin() stores the starting state, frame() appends a frame or
 * lengthens the last run, and note() writes into the newest entry, so a frame must be added before
 * its notes. finish() hands the result over; frames and notes outside that span are ignored.
 */
#include "engine/replay/Recorder.h"

#include "engine/app/Engine.h"

namespace eng {

void Recorder::begin(const Engine& engine, std::string program, std::string scene, std::uint64_t seed,
                     std::map<std::string, PlayerPrefs::Value> prefs) {
    current_ = Recording{};
    current_.program = std::move(program);
    current_.scene = std::move(scene);
    current_.seed = seed;
    current_.random = Random::state();
    current_.clock = Time::snapshot();
    current_.fixedPending = engine.fixedTimePending();
    // Seeds the comparison in frame(), so the first frame stores a size only if the screen has
    // changed since.
    current_.screen = lastScreen_ = {Screen::width(), Screen::height()};
    const Vec3 mouse = Input::mousePosition();
    current_.mouse = {mouse.x, mouse.y};
    current_.prefs = std::move(prefs);
    recording_ = true;
}

void Recorder::frame(float unscaledSeconds, std::span<const InputEvent> events) {
    if (!recording_) {
        return;
    }
    RecordedFrame frame;
    frame.seconds = unscaledSeconds;
    frame.input.assign(events.begin(), events.end());
    if (ScreenSize now{Screen::width(), Screen::height()}; now != lastScreen_) {
        frame.screen = lastScreen_ = now;
    }
    auto& frames = current_.frames;
    const bool plain = frame.input.empty() && !frame.screen;
    // a screen change belongs before the first frame of a run, so runs may start with one
    if (plain && !frames.empty() && frames.back().input.empty() && frames.back().services.empty() &&
        frames.back().seconds == unscaledSeconds) {
        // Three plain frames of 0.02 seconds become one entry with repeat 3; the times must match
        // exactly.
        ++frames.back().repeat;
        return;
    }
    frames.push_back(std::move(frame));
}

void Recorder::note(const std::string& service, const std::function<void(nlohmann::json&)>& edit) {
    if (!recording_) {
        return;
    }
    auto& frames = current_.frames;
    if (frames.empty()) {
        edit(current_.services[service]);
        return;
    }
    if (frames.back().repeat > 1) {
        // the frame under way leaves the run it joined
        --frames.back().repeat;
        // A run of 5 becomes 4 plus this one, keeping the total. Any screen change stays with the
        // run's first frame.
        RecordedFrame alone;
        alone.seconds = frames.back().seconds;
        frames.push_back(std::move(alone));
    }
    // A service's first note in a frame receives a null value, later ones what it wrote before.
    edit(frames.back().services[service]);
}

Recording Recorder::finish(nlohmann::json finalState) {
    recording_ = false;
    current_.finalState = std::move(finalState);
    return std::move(current_);
}

} // namespace eng
